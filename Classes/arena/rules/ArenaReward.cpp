/*
 * Adds up a finished period's reward: compute() takes at most one row from each table, so a player
 * without a rewarded rank can still get the participation part.
 */
#include "arena/rules/ArenaReward.h"

#include "arena/ArenaColumns.h"

#include "Common.h"

namespace {

using namespace ArenaColumns;

void addRow(ArenaReward& reward, const ArenaReward::Table& table, int row)
{
    Common* common = Common::getInstance();
    reward.diamond += common->cellInt(table, row, RewardDiamond);
    reward.crystal += common->cellInt(table, row, RewardCrystal);
    reward.coin += common->cellInt(table, row, RewardCoin);
}

} // namespace

int ArenaReward::rankRow(int oldRank)
{
    if (oldRank < 1 || oldRank > 50)
        return -1;
    if (oldRank <= 3)
        return oldRank - 1;
    return oldRank <= 10 ? 3 : 4;
}

ArenaReward ArenaReward::compute(const Table& rankTable, const Table& joinTable, int oldRank, int value)
{
    ArenaReward reward;
    int row = rankRow(oldRank);
    if (row >= 0 && row < static_cast<int>(rankTable.size()))
        addRow(reward, rankTable, row);
    // Searching from the end finds the highest threshold reached as long as the least values rise:
    // with 1, 5 and 10, a value of 7 pays the second row.
    for (int i = static_cast<int>(joinTable.size()) - 1; i >= 0; --i) {
        if (Common::getInstance()->cellInt(joinTable, i, RewardLeast) <= value) {
            addRow(reward, joinTable, i);
            break;
        }
    }
    return reward;
}
