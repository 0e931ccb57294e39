/*
 * Builds the arena's enemy line-up. When the arena mode is 3, it first compares the opponent's
 * level total with that of the player's deck and turns the gap into the four handicap factors; the
 * enemies themselves come from EnemyEntry::arenaRound().
 */
#include "battle/Fight.h"

#include "battle/EnemyDraw.h"

#include "ArenaTableColumns.h"
#include "Common.h"
#include "UD.h"
#include "WXSqlite.h"

std::vector<Fight::EnemyEntry> Fight::arenaLineUp()
{
    auto* common = Common::getInstance();
    const bool pvp = common->mArenaMode == 3;
    // Reset on each call, so factors of an earlier line-up do not carry over when no handicap
    // applies.
    mArenaFactors = { 1.0f, 1.0f, 1.0f, 1.0f };
    if (pvp) {
        const int opponent = common->mPVPEnemyNo == 1 ? UD::loadInt("PVPEnemy1LevelTotal")
            : common->mPVPEnemyNo == 2               ? UD::loadInt("PVPEnemy2LevelTotal")
                                                     : 0;
        int party = 0;
        for (auto& row : WXSqlite::getInstance()->selectData("level", "user_character", "deck_number > 0"))
            party += row["level"];
        const Common::Table handicap = common->getCSV("arenavs");
        std::vector<int> thresholds;
        for (int row = 0; row < static_cast<int>(handicap.size()); ++row)
            thresholds.push_back(common->cellInt(handicap, row, ArenaVs::Gap));
        const int row = EnemyDraw::gapRow(thresholds, opponent - party);
        // A negative row means no handicap row applies, and the factors stay at 1.0.
        if (row >= 0) {
            const int columns[] = { ArenaVs::HP, ArenaVs::Attack, ArenaVs::Defense, ArenaVs::Speed };
            // The table holds percentages: a cell of 80 becomes 0.8.
            for (std::size_t k = 0; k < mArenaFactors.size(); ++k)
                mArenaFactors[k] = static_cast<float>(1.0 * (common->cellInt(handicap, row, columns[k]) * 0.01));
        }
    }

    return EnemyEntry::arenaRound();
}
