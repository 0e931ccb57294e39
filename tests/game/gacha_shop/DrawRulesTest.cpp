// The gacha's draws as plain logic, the random source scripted: the weighted pick, the rows a
// draw may come from and the eleven-draw's rarity guarantee.
#include "game/battle/RulesSupport.h"

#include "gacha_shop/rules/DrawRules.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Row = DrawRules::Row;

// Ids count from 1 in list order, so the index pick returns is also the position in the list.
// Level 1 and rarity 3 are fillers.
std::vector<Row> weights(const std::vector<int>& list)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < list.size(); ++i)
        rows.push_back({ static_cast<int>(i) + 1, 1, list[i], 3 });
    return rows;
}

TEST(DrawRules, ThePickWalksTheWeightsInTableOrder)
{
    struct Case {
        const char* what;
        std::vector<int> weights;
        uint32_t random;
        long expected;
    };
    // r is the random number modulo the total weight, plus 1, and earlier rows own the higher
    // values. With weights 1 and 3, r = 4 falls to A and 1 to 3 fall to B: random 3 gives r = 4
    // and index 0, random 5 gives r = 2 and index 1.
    const Case cases[] = {
        { "A 1, B 3, r = 4", { 1, 3 }, 3, 0 },
        { "A 1, B 3, r = 1", { 1, 3 }, 0, 1 },
        { "A 1, B 3, r = 2", { 1, 3 }, 5, 1 },
        { "A 1, B 3, r = 3", { 1, 3 }, 4294967294u, 1 }, // the remainder of the unsigned value
        { "one row", { 7 }, 123456, 0 },
        { "zero weight first", { 0, 2, 2 }, 1, 2 },
        { "zero weight between", { 2, 0, 2 }, 3, 0 },
        { "zero weight between, low r", { 2, 0, 2 }, 0, 2 },
        { "zero weight last", { 2, 2, 0 }, 0, 1 },
        { "a negative weight counts as none", { -5, 1 }, 9, 1 },
    };
    for (const Case& c : cases) {
        ScriptedDraws draws({ c.random });
        EXPECT_EQ(DrawRules::pick(weights(c.weights)), c.expected) << c.what;
        // The one scripted number must be used up, even where a single row leaves nothing to
        // choose.
        EXPECT_EQ(draws.left(), 0u) << c.what;
    }
}

TEST(DrawRules, NoWeightMeansNoDraw)
{
    for (const std::vector<int>& list :
        { std::vector<int> {}, std::vector<int> { 0 }, std::vector<int> { 0, 0, -3 } }) {
        ScriptedDraws none({}); // a draw would fail the test
        EXPECT_EQ(DrawRules::pick(weights(list)), -1) << list.size() << " rows";
    }
}

TEST(DrawRules, RowsWithoutAMasterRowOrShortAreLeftOut)
{
    // The rarity is read from the seventh cell. Character 3 has a master row too short to hold
    // one, so it stays drawable with rarity 0.
    const DrawRules::Table master
        = { { "1", "a", "", "", "", "", "2" }, { "2", "b", "", "", "", "", "4" }, { "3", "c" } };
    // The cells are character, level, weight. Character 9 has no master row, { "1", "3" } lacks
    // its weight and character 0 is dropped, while a surplus fourth cell does no harm. The three
    // rows left keep their table order.
    const DrawRules::Table table = { { "2", "5", "10" }, { "9", "1", "50" }, { "1", "3" }, { "0", "1", "5" },
        { "1", "2", "7", "extra" }, { "3", "1", "1" } };
    engine::LogCapture log;
    const auto rows = DrawRules::drawableRows(table, master, tableInt);
    ASSERT_EQ(rows.size(), 3u);
    const int expected[][4] = { { 2, 5, 10, 4 }, { 1, 2, 7, 2 }, { 3, 1, 1, 0 } };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].charaId, expected[i][0]) << i;
        EXPECT_EQ(rows[i].level, expected[i][1]) << i;
        EXPECT_EQ(rows[i].weight, expected[i][2]) << i;
        EXPECT_EQ(rows[i].rarity, expected[i][3]) << i;
    }
    EXPECT_TRUE(log.contains("character 9 has no chara_master row"));
    // The message counts rows from 1, so row 3 is { "1", "3" }.
    EXPECT_TRUE(log.contains("draw row 3 is incomplete"));
}

TEST(DrawRules, TenOfRarityThreeOrLessLeaveTheEleventhToRarityFour)
{
    struct Case {
        std::vector<int> drawn;
        bool guaranteed;
    };
    // One rarity above 3 cancels the guarantee wherever it stands: last, first or in the middle,
    // and 5 or 6 as well as 4.
    const Case cases[] = {
        { { 1, 2, 3, 3, 2, 1, 1, 2, 3, 3 }, true },
        { { 1, 2, 3, 3, 2, 1, 1, 2, 3, 4 }, false },
        { { 5, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, false },
        { { 1, 1, 1, 1, 6, 1, 1, 1, 1, 1 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawRules::needsGuarantee(c.drawn), c.guaranteed) << c.drawn[0] << "..." << c.drawn[9];

    // Rarity 5 and 6 rows are not among the guaranteed; a zero-weight rarity-4 row never comes.
    const std::vector<Row> table = { { 1, 1, 50, 3 }, { 2, 1, 0, 4 }, { 3, 1, 5, 5 }, { 4, 1, 2, 4 }, { 5, 1, 1, 6 } };
    // Both rarity-4 rows are kept, the zero-weight one included. Their total weight is 2, so
    // random 0, 1 and 7 give r = 1, 2 and 2, which all fall to character 4.
    const auto guaranteed = DrawRules::guaranteeRows(table);
    ASSERT_EQ(guaranteed.size(), 2u);
    for (uint32_t random : { 0u, 1u, 7u }) {
        ScriptedDraws draws({ random });
        const long picked = DrawRules::pick(guaranteed);
        ASSERT_GE(picked, 0);
        EXPECT_EQ(guaranteed[static_cast<std::size_t>(picked)].charaId, 4);
    }
}

TEST(DrawRules, WithoutARarityFourWeightTheEleventhComesFromTheWholeTable)
{
    // The only rarity-4 row weighs 0 and could not be picked, so the whole table comes back,
    // rarity 3 and 5 included, and the log tells of it.
    const std::vector<Row> table = { { 1, 1, 50, 3 }, { 2, 1, 0, 4 }, { 3, 1, 5, 5 } };
    engine::LogCapture log;
    const auto rows = DrawRules::guaranteeRows(table);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_TRUE(log.contains("no rarity-4 row to guarantee"));
}

} // namespace
