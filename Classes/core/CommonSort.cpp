/*
 * Lists the player's characters, filtered by the stored attribute and ordered by the stored sort
 * setting. Id and level orders are left to the database query. Rarity, HP and attack come from csv
 * tables instead, so a key is computed for each kept row, the pairs of row index and key are
 * sorted in memory, and the rows are then copied out in that order.
 */
#include "Common.h"

#include "UD.h"
#include "WXSqlite.h"
#include "battle/BattleTableColumns.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The values are those stored under "SortID", and the range checks below rely on their order: keys
// before RarityDesc are sorted by the database, keys from HPDesc on need the level tables. 0 has
// no name here and sorts by ascending id.
enum SortKey {
    IdDesc = 1,
    IdAsc,
    LevelDesc,
    LevelAsc,
    RarityDesc,
    RarityAsc,
    HPDesc,
    HPAsc,
    AttackDesc,
    AttackAsc,
};

// Ties of keys 0 and 5-10 keep the id order: without an ORDER BY the database owes no order.
const char* whereOf(int sortId)
{
    switch (sortId) {
    case IdDesc:
        return "id > 0 ORDER BY id DESC";
    case LevelDesc:
        return "id > 0 ORDER BY level DESC, id ASC";
    case LevelAsc:
        return "id > 0 ORDER BY level ASC, id ASC";
    default:
        return "id > 0 ORDER BY id ASC";
    }
}

int field(const Common::IntMap& row, const char* name)
{
    auto it = row.find(name);
    return it == row.end() ? 0 : it->second;
}

int roundedToInt(double value)
{
    const double rounded = std::round(value); // halves away from zero
    // Written as negations so that NaN, for which every comparison is false, is caught too.
    // Casting a value outside the int range would be undefined.
    if (!(rounded > std::numeric_limits<int32_t>::min()) || !(rounded < std::numeric_limits<int32_t>::max())) {
        engine::log("sort: key %f out of range, sorted as 0", value);
        return 0;
    }
    return static_cast<int>(rounded);
}

} // namespace

// Characters without an evolution row are absent from the map, and the sort reads them as count 0.
std::map<int, int> Common::getCharaEvolutionCounts()
{
    std::map<int, int> counts;
    for (const auto& evolved : WXSqlite::getInstance()->selectData("user_character_id, count", "character_evolution",
                                                                   "user_character_id > 0"))
        counts[field(evolved, "user_character_id")] = field(evolved, "count");
    return counts;
}

bool Common::sortAsc(const sortData& a, const sortData& b)
{
    // The index breaks ties because std::sort is not stable; equal keys keep the order of the
    // query.
    return a.key != b.key ? a.key < b.key : a.index < b.index;
}

bool Common::sortDesc(const sortData& a, const sortData& b)
{
    // Only the key is reversed: ties still go by ascending index.
    return a.key != b.key ? a.key > b.key : a.index < b.index;
}

std::vector<Common::IntMap> Common::getSortedUserCharaRecords()
{
    const int attribute = UD::loadInt("SortAttribute");
    int sortId = UD::loadInt("SortID");
    if (sortId < 0 || sortId > AttackAsc)
        sortId = 0;
    // No character has an attribute outside 1-5.
    if (attribute < 0 || attribute > 5)
        return {};

    std::vector<IntMap> rows = WXSqlite::getInstance()->selectData("id, chara_id, level, deck_number",
                                                                   "user_character", whereOf(sortId));
    const Table master = getCSV("chara_master");
    // Attribute 0 means no filter. Master rows are found at chara_id - 1.
    auto kept = [&](const IntMap& row) {
        return attribute == 0
            || cellInt(master, field(row, "chara_id") - 1, CharaMasterParty::Attribute) == attribute;
    };

    // The rows are already in their final order here, and filtering preserves it.
    if (sortId < RarityDesc) {
        std::vector<IntMap> result;
        for (const IntMap& row : rows)
            if (kept(row))
                result.push_back(row);
        return result;
    }

    // Every table once per call, whatever the number of characters.
    std::map<int, int> evolutionCounts;
    std::map<int, Table> levelTables;
    Table factors;
    const bool byStat = sortId >= HPDesc;
    if (byStat) {
        evolutionCounts = getCharaEvolutionCounts();
        // The table is read only when some count is not 0; otherwise no row below asks for a
        // factor.
        if (std::any_of(evolutionCounts.begin(), evolutionCounts.end(), [](const auto& e) { return e.second != 0; }))
            factors = getCSV("evolution");
    }
    const bool byHP = sortId == HPDesc || sortId == HPAsc;

    std::vector<sortData> order;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const IntMap& row = rows[i];
        if (!kept(row))
            continue;
        const int charaId = field(row, "chara_id");
        int key = 0;
        if (!byStat) {
            key = cellInt(master, charaId - 1, CharaMasterParty::Rarity);
        } else {
            auto table = levelTables.find(charaId);
            // A level table is loaded when the first kept character with that id needs it, then
            // shared by the others.
            if (table == levelTables.end())
                table = levelTables.emplace(charaId, getCSV("chara/chara_" + std::to_string(charaId))).first;
            // A missing row reads as 0 (logged): the record stays listed with key 0.
            const int base = cellInt(table->second, field(row, "level") - 1, byHP ? CharaLevel::HP : CharaLevel::Attack);
            const int count = evolutionCounts.count(field(row, "id")) ? evolutionCounts[field(row, "id")] : 0;
            if (count == 0) {
                key = base;
            } else {
                // The factor is a percentage, found at row count - 1: base 250 with factor 120
                // gives key 300.
                const int factor = cellInt(factors, count - 1, byHP ? EvolutionTable::HP : EvolutionTable::Attack);
                key = roundedToInt(static_cast<double>(base) * (factor * 0.01));
            }
        }
        // The index points into rows, not into order, so the row can still be found after
        // filtering and sorting.
        order.push_back({ static_cast<int32_t>(i), key });
    }
    const bool descending = sortId == RarityDesc || sortId == HPDesc || sortId == AttackDesc;
    std::sort(order.begin(), order.end(), descending ? sortDesc : sortAsc);

    std::vector<IntMap> result;
    result.reserve(order.size());
    for (const sortData& entry : order)
        result.push_back(rows[entry.index]);
    return result;
}
