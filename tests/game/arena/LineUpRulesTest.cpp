// Where the arena's line-ups and party stand, the stored enemy HP against the line-up's, and
// the PVP figure by evolution count, as plain logic.
#include "game/core/CoreFixture.h"

#include "arena/rules/LineUpRules.h"

#include <string>
#include <vector>

namespace {

using Row = LineUpRules::HpRow;

// The table readers log through the game's services, which want a writable directory.
class LineUpRulesTest : public CoreFixture { };

// The order of the places matters as well as their values: with three or five enemies the one in
// the middle comes third in the list. Counts outside 1 to 5 give no places.
TEST_F(LineUpRulesTest, EnemiesStandByTheirNumber)
{
    struct Case {
        int count;
        std::vector<engine::Vec2> positions;
    } cases[] = {
        {0, {}},
        {1, {{0.5f, 0.68f}}},
        {2, {{0.3f, 0.68f}, {0.7f, 0.68f}}},
        {3, {{0.25f, 0.76f}, {0.75f, 0.76f}, {0.5f, 0.68f}}},
        {4, {{0.34f, 0.74f}, {0.66f, 0.74f}, {0.16f, 0.61f}, {0.84f, 0.61f}}},
        {5, {{0.25f, 0.76f}, {0.75f, 0.76f}, {0.5f, 0.68f}, {0.16f, 0.61f}, {0.84f, 0.61f}}},
        {6, {}},
    };
    for (const Case& c : cases) {
        const auto positions = LineUpRules::enemyPositions(c.count);
        // The sizes must match before the loop indexes the expected list by the same i.
        ASSERT_EQ(positions.size(), c.positions.size()) << c.count;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            EXPECT_FLOAT_EQ(positions[i].x, c.positions[i].x) << c.count << " #" << i;
            EXPECT_FLOAT_EQ(positions[i].y, c.positions[i].y) << c.count << " #" << i;
        }
    }
}

// With four members the first stands 1.5 steps left of the centre, at 0.5 - 0.291 = 0.209, and
// with two members they stand at 0.403 and 0.597.
TEST_F(LineUpRulesTest, ThePartyStandsInEqualStepsAroundTheCentre)
{
    // The party's rule: steps of 0.194 W, centred on 0.5 W, one place per member up to five.
    for (int count = 0; count <= 6; ++count) {
        const auto xs = LineUpRules::partyX(count);
        const std::size_t expected = count >= 1 && count <= 5 ? static_cast<std::size_t>(count) : 0;
        ASSERT_EQ(xs.size(), expected) << count;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            // Dividing by 2.0 keeps the half step of even counts; whole-number division would
            // shift those line-ups to one side.
            const double offset = static_cast<double>(i) - (count - 1) / 2.0;
            EXPECT_NEAR(xs[i], 0.5 + offset * 0.194, 1e-6) << count << " #" << i;
        }
    }
}

// A row holds the maximum and the current HP, and only the current one decides. An empty list must
// not count as a win, because it means that no rows were read.
TEST_F(LineUpRulesTest, AllDefeatedNeedsRowsAndNoneWithHpLeft)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        bool defeated;
    } cases[] = {
        {"no rows read", {}, false},
        {"every row at 0", {{300, 0}, {200, 0}, {0, 0}, {0, 0}, {0, 0}}, true},
        {"below zero counts as down", {{300, -4}, {200, 0}}, true},
        {"one alive among the fallen", {{300, 0}, {200, 1}, {0, 0}}, false},
        {"a row beyond the line-up with HP left", {{300, 0}, {200, 0}, {0, 0}, {0, 0}, {50, 10}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineUpRules::allDefeated(c.rows), c.defeated) << c.what;
}

// The maximum and the current value are each capped at the line-up's HP, and each has its own
// changed flag. With 1200 and 600 stored against 1000 only the maximum drops, and the bar shows
// 600 / 1000 = 60 percent.
TEST_F(LineUpRulesTest, TheLineUpHpLowersTheStoredValuesButNeverRaisesThem)
{
    struct Case {
        const char* what;
        Row stored;
        int lineUp;
        Row shown;
        bool maxChanged;
        bool currentChanged;
        float percent;
    } cases[] = {
        {"1200 over 1000, full", {1200, 1200}, 1000, {1000, 1000}, true, true, 100.f},
        {"1200 over 1000, hurt below it", {1200, 600}, 1000, {1000, 600}, true, false, 60.f},
        {"800 under 1000", {800, 500}, 1000, {800, 500}, false, false, 62.5f},
        {"equal", {1000, 1000}, 1000, {1000, 1000}, false, false, 100.f},
        {"down", {800, 0}, 1000, {800, 0}, false, false, 0.f},
        {"nothing stored", {0, 0}, 1000, {0, 0}, false, false, 0.f},
    };
    // The bar is computed from the lowered row and not the stored one: 600 of 1200 would read 50
    // percent instead of 60. With a maximum of 0 it has to give 0 rather than divide by zero.
    for (const Case& c : cases) {
        const LineUpRules::Lowered lowered = LineUpRules::lowerTo(c.stored, c.lineUp);
        EXPECT_EQ(lowered.row.max, c.shown.max) << c.what;
        EXPECT_EQ(lowered.row.current, c.shown.current) << c.what;
        EXPECT_EQ(lowered.maxChanged, c.maxChanged) << c.what;
        EXPECT_EQ(lowered.currentChanged, c.currentChanged) << c.what;
        EXPECT_FLOAT_EQ(LineUpRules::fillPercent(lowered.row), c.percent) << c.what;
    }
    // Stored above its own maximum, the bar stays full.
    EXPECT_FLOAT_EQ(LineUpRules::fillPercent({800, 900}), 100.f);
}

// entryHp returns whether an HP was found and writes the number through its last argument. Only
// the value -1 goes to the level table; other values, negative ones included, are used themselves.
TEST_F(LineUpRulesTest, OnlyExactlyMinusOneTakesTheCharactersOwnHpAndAllTruncatesTowardZero)
{
    // Column 6 of row level - 1.
    const LineUpRules::Table levels = {
        {"1", "", "", "", "", "", "120.9"},
        {"2", "", "", "", "", "", "256.5"},
    };
    struct Case {
        const char* what;
        float value;
        int level;
        bool found;
        int hp;
    } cases[] = {
        {"its own value", 1234.9f, 1, true, 1234},
        {"own HP at level 1", -1.0f, 1, true, 120},
        {"own HP at level 2", -1.0f, 2, true, 256},
        {"no row for the level", -1.0f, 3, false, 0},
        {"level 0", -1.0f, 0, false, 0},
        {"near -1 is a value of its own", -1.5f, 2, true, -1},
        {"a negative fraction truncates to 0", -0.5f, 2, true, 0},
    };
    // The number is compared only when one was found, so the test leaves open what hp holds after
    // a miss. Rounding down instead of truncating would turn -1.5 into -2 and -0.5 into -1.
    for (const Case& c : cases) {
        int hp = 0;
        EXPECT_EQ(LineUpRules::entryHp(c.value, levels, c.level, hp), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(hp, c.hp) << c.what;
        }
    }
}

// The result is an index into the table and -1 means no such id. The gap in the ids makes the
// difference visible: id 5 sits at index 2, and a lookup by place would look for it beyond the
// end.
TEST_F(LineUpRulesTest, TheMasterRowIsFoundByItsIdNotByItsPlace)
{
    const LineUpRules::Table master = {{"1"}, {"2"}, {"5"}};
    EXPECT_EQ(LineUpRules::masterRow(master, 1), 0);
    EXPECT_EQ(LineUpRules::masterRow(master, 5), 2);
    EXPECT_EQ(LineUpRules::masterRow(master, 3), -1);
    EXPECT_EQ(LineUpRules::masterRow(master, 0), -1);
    EXPECT_EQ(LineUpRules::masterRow({}, 1), -1);
}

// Each phase has a column with the highest evolution count it covers and, two columns later, its
// figure: 12 and 14 for the first phase, 17 and 19 for the second.
TEST_F(LineUpRulesTest, TheFigureFollowsTheEvolutionPhase)
{
    // Base figure 7; phase 1 up to 3 evolutions shows 107, phase 2 up to 6 shows 207.
    std::vector<std::string> row(20, "");
    row[0] = "7";
    row[4] = "7";
    row[12] = "3";
    row[14] = "107";
    row[17] = "6";
    row[19] = "207";
    const LineUpRules::Table master = {row};
    // The limits are inclusive, so 3 still shows 107 and 4 is the first to show 207. Count 0 and a
    // count past the last phase both fall back to the base figure.
    struct Case {
        int count;
        const char* id;
    } cases[] = {{0, "7"}, {1, "107"}, {3, "107"}, {4, "207"}, {6, "207"}, {7, "7"}};
    for (const Case& c : cases)
        EXPECT_EQ(LineUpRules::animationId(master, 0, c.count), c.id) << c.count;
}

// The round is in the first column and comes back as a number. Several rows may share a round, so
// the number of rows says nothing about it: four rows here, but round 10. An empty table gives 0.
TEST_F(LineUpRulesTest, TheLastRoundIsTheLastRowsRound)
{
    EXPECT_EQ(LineUpRules::lastRound({{"1", "4"}, {"1", "5"}, {"2", "7"}, {"10", "8"}}), 10);
    EXPECT_EQ(LineUpRules::lastRound({}), 0);
}

} // namespace
