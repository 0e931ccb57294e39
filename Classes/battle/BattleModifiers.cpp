#include "battle/Battle.h"

#include "battle/AbilityBanners.h"
#include "battle/Modifier.h"

#include "Common.h"

Modifier::Sides Battle::modifierSides()
{
    return Modifier::againstParty(
        mEnemyCharaStatuses, mEnemyCharaBattleStatuses, mEnemyCharaSpeeds, mEnemyCharaStatusResistances);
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
    AbilityBanners::applyLearned(this, mEnemyCharaStatuses, PLACES,
        [this](bool isParty, int index, int id) { operateAbility(isParty, index, id); });
}
