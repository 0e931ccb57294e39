#include "battle/Fight.h"

#include "battle/AbilityBanners.h"
#include "battle/Modifier.h"

#include "Common.h"

void Fight::operateItems()
{
    Modifier::applyOwnedItems(
        Modifier::againstParty(mEnemyCharaStatuses, mEnemyCharaBattleStatuses, mEnemyCharaSpeeds, mEnemyCharaStatusResistances));
}

void Fight::operateAbility(bool isParty, int index, int abilityId)
{
    Modifier::applyAbility(
        Modifier::againstParty(mEnemyCharaStatuses, mEnemyCharaBattleStatuses, mEnemyCharaSpeeds, mEnemyCharaStatusResistances),
        isParty, index, abilityId);
}

void Fight::operateAbilities()
{
    AbilityBanners::applyLearned(this, mEnemyCharaStatuses, PARTY_PLACES,
                                 [this](bool isParty, int index, int id) { operateAbility(isParty, index, id); });
}
