/*
 * Turns the gacha's draw table into weighted rows and chooses among them, keeping no state between
 * calls. drawableRows joins each usable row with its character's rarity, and pick draws from that
 * list or from the narrower one of guaranteeRows. The index that pick returns counts within the
 * list it was given, so it must be applied to that same list.
 */
#include "gacha_shop/rules/DrawRules.h"

#include "battle/EnemyDraw.h"
#include "character/CharaTableColumns.h"
#include "gacha_shop/GachaTableColumns.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

std::vector<DrawRules::Row> DrawRules::drawableRows(const Table& drawTable, const Table& charaMaster, ToInt toInt)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < drawTable.size(); ++i) {
        const auto& fields = drawTable[i];
        if (fields.size() <= static_cast<std::size_t>(GachaTable::Weight)) {
            engine::log("gacha: draw row %zu is incomplete and left out", i + 1);
            continue;
        }
        const int id = toInt(fields[GachaTable::CharaId]);
        if (id < 1 || static_cast<std::size_t>(id) > charaMaster.size()) {
            engine::log("gacha: character %d has no chara_master row and is left out", id);
            continue;
        }
        const auto& master = charaMaster[static_cast<std::size_t>(id - 1)];
        // A master row too short for a rarity gives 0: the character can still be drawn but never
        // meets the guarantee.
        const int rarity = master.size() > static_cast<std::size_t>(CharaMasterParty::Rarity)
            ? toInt(master[CharaMasterParty::Rarity])
            : 0;
        rows.push_back({ id, toInt(fields[GachaTable::Level]), toInt(fields[GachaTable::Weight]), rarity });
    }
    return rows;
}

long DrawRules::pick(const std::vector<Row>& rows)
{
    std::vector<int> weights;
    // One weight is pushed per row, even for 0, so that the drawn index matches the row.
    for (const Row& row : rows)
        weights.push_back(std::max(0, row.weight));
    return EnemyDraw::draw(weights);
}

bool DrawRules::needsGuarantee(const std::vector<int>& rarities)
{
    // Rarities 3, 2, 4 need no guarantee, 3, 2, 3 do; an empty list does too.
    return std::none_of(rarities.begin(), rarities.end(), [](int rarity) { return rarity > 3; });
}

std::vector<DrawRules::Row> DrawRules::guaranteeRows(const std::vector<Row>& rows)
{
    std::vector<Row> guaranteed;
    std::copy_if(
        rows.begin(), rows.end(), std::back_inserter(guaranteed), [](const Row& row) { return row.rarity == 4; });
    if (std::none_of(guaranteed.begin(), guaranteed.end(), [](const Row& row) { return row.weight > 0; })) {
        engine::log("gacha: no rarity-4 row to guarantee; the eleventh comes from the whole table");
        return rows;
    }
    return guaranteed;
}
