/*
 * Forwards the fight's stage, round, PVP and enemy HP bookkeeping to BattleResults, which does the
 * work.
 */
#include "battle/Fight.h"

#include "battle/BattleResults.h"

bool Fight::setNextStage()
{
    return BattleResults::setNextStage();
}

void Fight::setNextRound()
{
    BattleResults::setNextRound();
}

void Fight::setPVPResult(bool win)
{
    BattleResults::setPVPResult(win);
}

void Fight::saveEnemyCharacterHPs()
{
    BattleResults::saveEnemyCharacterHPs(mEnemyCharaBattleStatuses);
}
