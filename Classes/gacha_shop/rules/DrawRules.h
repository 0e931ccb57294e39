#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The weighted draws of the gacha, free of nodes and of the database: the pick, the rows a
// draw may come from and the eleven-draw's rarity guarantee.
class DrawRules {
public:
    DrawRules() = delete;

    using Table = std::vector<std::vector<std::string>>;
    using ToInt = int (*)(const std::string&);

    struct Row {
        int charaId = 0;
        int level = 0;
        int weight = 0;
        int rarity = 0;
    };

    // The draw table's rows in table order, with each character's rarity; a row whose id has
    // no "chara_master" row is left out (logged), as is a row shorter than three fields.
    static std::vector<Row> drawableRows(const Table& drawTable, const Table& charaMaster, ToInt toInt);
    // One weighted pick (one draw of engine::arc4random): r = random % total + 1, and the first
    // row after whose weight the rest of the total falls below r. -1, with no draw made, when
    // the weights add up to nothing; a negative weight counts as 0.
    static long pick(const std::vector<Row>& rows);
    // Whether the ten drawn before it leave the eleventh to the guarantee: none above rarity 3.
    static bool needsGuarantee(const std::vector<int>& rarities);
    // The rows the guaranteed eleventh comes from: those of rarity 4 exactly, in table order.
    // Without one of positive weight, the whole table (logged).
    static std::vector<Row> guaranteeRows(const std::vector<Row>& rows);
};
