#pragma once

#include <string>
#include <vector>

// The reward of a finished period: a rank part from the rank table (rows for ranks 1, 2, 3,
// 4-10 and 11-50) and a participation part from the last row of the participation table
// whose least value (round, or PVP wins) the player reached. Columns 1-3: diamonds,
// crystals, coins.
struct ArenaReward {
    using Table = std::vector<std::vector<std::string>>;

    int diamond = 0;
    int crystal = 0;
    int coin = 0;

    static ArenaReward compute(const Table& rankTable, const Table& joinTable, int oldRank, int value);
    // The rank table's row for a rank, -1 above 50 (and below 1).
    static int rankRow(int oldRank);
};
