/*
 * Reads the opponents, round and record of the arena kind selected by mArenaMode. Kinds 1 and 2
 * take their line-up from CSV rows whose round equals the one in the database, with
 * currentArenaRows() doing the selection for both the integer and the float list. Kind 3 takes its
 * line-up from the settings store instead and has no rows in the float list.
 */
#include "Common.h"

#include "CoreTableColumns.h"
#include "UD.h"
#include "WXSqlite.h"

#include <string>

int Common::getCurrentArenaRound()
{
    const char* table = mArenaMode == 1 ? "arena_daily" : mArenaMode == 2 ? "arena" : nullptr;
    // Kinds without a round table count as round 1, as does a missing row or column.
    if (!table)
        return 1;
    auto rows = WXSqlite::getInstance()->selectData("round", table, "id = 1");
    if (rows.empty())
        return 1;
    auto round = rows.front().find("round");
    return round == rows.front().end() ? 1 : round->second;
}

Common::IntMap Common::getCurrentPVPRecord()
{
    // The keys double as column names, so the loop below can fill the record by key; whatever the
    // query lacks stays 0.
    IntMap record{{"point", 0}, {"win", 0}, {"lose", 0}};
    auto rows = WXSqlite::getInstance()->selectData("point, win, lose", "arena_pvp", "id = 1");
    if (!rows.empty())
        for (auto& [key, value] : record) {
            auto it = rows.front().find(key);
            if (it != rows.front().end())
                value = it->second;
        }
    return record;
}

std::vector<int> Common::currentArenaRows(Table& table)
{
    std::vector<int> matching;
    if (mArenaMode == 1) {
        int day = UD::loadInt("DayOfWeekID");
        // A day that is unset or below 1 reads the table of day 1.
        table = getCSV("arenadaily_" + std::to_string(day < 1 ? 1 : day));
    } else if (mArenaMode == 2) {
        table = getCSV("arena");
    } else {
        return matching;
    }
    int round = getCurrentArenaRound();
    for (int row = 0; row < static_cast<int>(table.size()); ++row)
        if (cellInt(table, row, ArenaTable::Round) == round)
            matching.push_back(row);
    return matching;
}

std::vector<Common::IntMap> Common::getCurrentArenaEnemyCharacters()
{
    std::vector<IntMap> lineUp;
    if (mArenaMode == 3) {
        if (mPVPEnemyNo != 1 && mPVPEnemyNo != 2)
            return lineUp;
        for (int member = 1; member <= 5; ++member) {
            // Member 3 of enemy 1 is read from "PVPEnemy1Chara3ID", "PVPEnemy1Chara3Level" and
            // "PVPEnemy1Chara3EvolutionCount".
            std::string prefix = "PVPEnemy" + std::to_string(mPVPEnemyNo) + "Chara"
                + std::to_string(member);
            int id = UD::loadInt((prefix + "ID").c_str());
            int level = UD::loadInt((prefix + "Level").c_str());
            // An empty place is skipped, not padded, so the list can be shorter than five and an
            // index need not match the member number.
            if (id == 0 || level == 0)
                continue;
            lineUp.push_back({{"charaID", id}, {"charaLevel", level},
                              {"charaEvolutionCount", UD::loadInt((prefix + "EvolutionCount").c_str())}});
        }
        return lineUp;
    }
    Table table;
    // The call runs once, before the first pass, and fills `table`. The float list walks the same
    // rows in the same order, so entry i of both describes one enemy.
    for (int row : currentArenaRows(table))
        lineUp.push_back({{"charaID", cellInt(table, row, ArenaTable::CharaId)},
                          {"charaLevel", cellInt(table, row, ArenaTable::CharaLevel)}});
    return lineUp;
}

std::vector<Common::FloatMap> Common::getCurrentArenaEnemyCharactersFloat()
{
    std::vector<FloatMap> stats;
    Table table;
    for (int row : currentArenaRows(table))
        stats.push_back({{"HP", cellFloat(table, row, ArenaTable::HP)},
                         {"attack", cellFloat(table, row, ArenaTable::Attack)},
                         {"defense", cellFloat(table, row, ArenaTable::Defense)},
                         {"speed", cellFloat(table, row, ArenaTable::Speed)}});
    return stats;
}
