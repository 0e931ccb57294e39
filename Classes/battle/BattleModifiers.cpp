/*
 * Applies the effects of owned items and learned abilities to the battle's stat tables, every call
 * going through a bundle of the enemy tables that modifierSides makes for it.
 */
#include "battle/Battle.h"

#include "battle/Modifier.h"

#include "Common.h"
#include "WXSqlite.h"

Modifier::Sides Battle::modifierSides()
{
    return Modifier::againstParty(mEnemyCharaStatuses, mEnemyCharaBattleStatuses, mEnemyCharaSpeeds,
                                  mEnemyCharaStatusResistances);
}

void Battle::operateItems()
{
    Modifier::applyOwnedItems(modifierSides());
}

void Battle::operateAbility(bool isParty, int index, int abilityId)
{
    Modifier::applyAbility(modifierSides(), isParty, index, abilityId);
}

void Battle::operateAbilities()
{
    auto deck = WXSqlite::getInstance()->selectData("chara_id, level, leader_flag", "user_character",
                                                    "deck_number > 0 ORDER BY deck_number ASC");
    int next = 1;
    for (auto& member : deck) {
        // The leader takes slot 0 and the others count up from 1 in deck order: with the leader
        // second of three, the slots are 1, 0, 2.
        const int slot = member["leader_flag"] != 0 ? 0 : next++;
        for (int id : Modifier::learnedAbilities(member["chara_id"], member["level"]))
            operateAbility(true, slot, id);
    }
    // Walks a copy, since operateAbility hands the live table to the modifier while this loop
    // runs.
    const auto enemies = mEnemyCharaStatuses;
    for (const auto& [index, stats] : enemies)
        for (int id : Modifier::learnedAbilities(stats.at("charaID"), stats.at("level")))
            operateAbility(false, index, id);
}
