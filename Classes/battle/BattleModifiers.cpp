#include "battle/Battle.h"

#include "battle/AbilityBanners.h"
#include "battle/Modifier.h"

#include "Common.h"
#include "WXSqlite.h"

Modifier::Sides Battle::modifierSides()
{
    auto* common = Common::getInstance();
    return { common->mUserCharaStatuses, mEnemyCharaStatuses, [this, common](bool isParty, int index) {
                if (isParty)
                    return Modifier::Target { common->mUserCharaStatuses[index], common->mUserCharaBattleStatuses[index],
                                              common->mUserCharaSpeeds[index], common->mUserCharaStatusResistances[index] };
                return Modifier::Target { mEnemyCharaStatuses[index], mEnemyCharaBattleStatuses[index],
                                          mEnemyCharaSpeeds[index], mEnemyCharaStatusResistances[index] };
            } };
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
    const Common::Table master = Common::getInstance()->getCSV("ability_master");
    // Every ability up to the combatant's level, in level order, then their names over its body.
    auto applyLearned = [this, &master](bool isParty, int index, int charaID, int level) {
        std::vector<int> shown;
        for (int id : Modifier::learnedAbilities(charaID, level)) {
            operateAbility(isParty, index, id);
            if (id != 0)
                shown.push_back(id);
        }
        if (engine::Node* body = getChildByTag((isParty ? 0 : TAG_ENEMY_BODY) + index))
            AbilityBanners::show(this, shown, master, body->getPosition());
    };
    auto deck = WXSqlite::getInstance()->selectData("chara_id, level, leader_flag", "user_character",
                                                    "deck_number > 0 ORDER BY deck_number ASC");
    int next = 1;
    for (auto& member : deck) {
        const int slot = member["leader_flag"] != 0 ? 0 : next++;
        // A member the field had no place for takes no part.
        if (slot < PLACES)
            applyLearned(true, slot, member["chara_id"], member["level"]);
    }
    const auto enemies = mEnemyCharaStatuses;
    for (const auto& [index, stats] : enemies)
        applyLearned(false, index, stats.at("charaID"), stats.at("level"));
}
