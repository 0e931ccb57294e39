/*
 * Gathers the enemies of a battle into one common form, from a stage table row or from the current
 * arena round. A stat left at -1.0 is a marker that ownUnlessSet later swaps for the character's
 * own value. Arena enemies can also take up the HP saved from earlier battles, read from a table
 * chosen by arena mode.
 */
#include "battle/EnemyEntry.h"

#include "StageTableColumns.h"
#include "WXSqlite.h"

EnemyEntry EnemyEntry::fromStageRow(const Common::Table& table, int row)
{
    auto* common = Common::getInstance();
    EnemyEntry entry;
    entry.charaID = common->cellInt(table, row, StageWave::CharaId);
    entry.level = common->cellInt(table, row, StageWave::Level);
    entry.hp = common->cellFloat(table, row, StageWave::HP);
    entry.attack = common->cellFloat(table, row, StageWave::Attack);
    entry.defense = common->cellFloat(table, row, StageWave::Defense);
    entry.speed = common->cellFloat(table, row, StageWave::Speed);
    entry.dropRate = common->cellFloat(table, row, StageWave::DropRate);
    return entry;
}

std::vector<EnemyEntry> EnemyEntry::arenaRound()
{
    auto* common = Common::getInstance();
    const bool pvp = common->mArenaMode == 3;
    const std::vector<Common::IntMap> characters = common->getCurrentArenaEnemyCharacters();
    std::vector<Common::FloatMap> values;
    // For a PVP opponent `values` stays empty, so the stats below keep their -1.0 and resolve to
    // the members' own.
    if (!pvp)
        values = common->getCurrentArenaEnemyCharactersFloat();
    auto read = [](const auto& map, const char* key, auto fallback) {
        auto it = map.find(key);
        return it == map.end() ? fallback : it->second;
    };
    std::vector<EnemyEntry> lineUp;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        EnemyEntry entry;
        entry.charaID = read(characters[i], "charaID", 0);
        entry.level = read(characters[i], "charaLevel", 0);
        entry.evolution = pvp ? read(characters[i], "charaEvolutionCount", 0) : 0;
        entry.fullHP = pvp;
        // The two lists are matched by index; a character beyond the end of the shorter stat list
        // keeps the defaults.
        if (i < values.size()) {
            entry.hp = read(values[i], "HP", -1.0f);
            entry.attack = read(values[i], "attack", -1.0f);
            entry.defense = read(values[i], "defense", -1.0f);
            entry.speed = read(values[i], "speed", -1.0f);
        }
        lineUp.push_back(entry);
    }
    return lineUp;
}

float EnemyEntry::ownUnlessSet(float value, const Common::Table& levels, int row, int column)
{
    // The exact comparison works because -1.0 is assigned as a marker and floats hold it exactly.
    // A stat of 0 counts as set and is returned as it is.
    return value == -1.0f ? Common::getInstance()->cellFloat(levels, row, column) : value;
}

bool EnemyEntry::savedArenaHP(int arenaMode, int index, float& maxHP, float& currentHP)
{
    const char* saved = arenaMode == 1 ? "arena_daily_enemy" : "arena_enemy";
    // Saved rows are numbered from 1 while the line-up counts from 0, so enemy 0 reads id 1.
    auto rows = WXSqlite::getInstance()->selectData("max_hp, current_hp", saved, "id = " + std::to_string(index + 1));
    const int savedMax = rows.empty() || !rows[0].count("max_hp") ? 0 : rows[0]["max_hp"];
    const int savedLeft = rows.empty() || !rows[0].count("current_hp") ? 0 : rows[0]["current_hp"];
    // A missing row reads as 0 and ends up here with a defeated enemy. Both outputs are left
    // untouched, so the caller must check the result before using them.
    if (savedMax < 1 || savedLeft < 1)
        return false;
    maxHP = static_cast<float>(savedMax);
    currentHP = static_cast<float>(savedLeft);
    return true;
}
