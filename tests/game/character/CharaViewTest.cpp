// The character screens' shared rules as plain values: the level cap and break-through price on
// break-through tables beyond the sample's, and the signed difference labels at their edges.
#include "character/CharaView.h"

#include <gtest/gtest.h>

namespace {

struct CapCase {
    const char* name;
    Common::Table breakthroughs;
    int level;
    int maxLevel;
    int cap;
    int price;
};

class LevelCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(LevelCap, StopsBelowTheNextBreakThroughWithinTheMaximum)
{
    const CapCase& c = GetParam();
    EXPECT_EQ(CharaView::levelCap(c.breakthroughs, c.level, c.maxLevel), c.cap);
    EXPECT_EQ(CharaView::breakthroughPrice(c.breakthroughs, c.level), c.price);
}

INSTANTIATE_TEST_SUITE_P(Tables, LevelCap,
    ::testing::Values(CapCase{"noTable", {}, 7, 30, 30, 0},
                      CapCase{"aboveEvery", {{"11", "3"}, {"21", "5"}}, 25, 30, 30, 0},
                      CapCase{"beyondTheMaximum", {{"41", "9"}}, 12, 30, 30, 0},
                      // Rows out of order: the walk from the last row leaves the first one above.
                      CapCase{"unordered", {{"21", "5"}, {"11", "3"}}, 5, 30, 20, 0},
                      CapCase{"oneBelow", {{"11", "3"}, {"11", "8"}}, 10, 30, 10, 3},
                      CapCase{"brokenRow", {{"x"}, {"11", "3"}}, 3, 30, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharaViewDifference, SignsFollowTheMagnitudeAndSpeedCountsLessAsBetter)
{
    struct Case {
        double difference;
        bool speed;
        const char* text;
        engine::Color4B colour;
    };
    const engine::Color4B yellow(255, 255, 0, 255), white(255, 255, 255, 255), red(255, 0, 0, 255);
    const Case cases[] = {
        {5, false, "＋5", yellow},     {0, false, "±0", white},        {-5, false, "－5", red},
        {0.05, true, "－0.05", red},   {-0.05, true, "＋0.05", yellow}, {0, true, "±0.00", white},
        // What a float subtraction leaves over is no change.
        {0.004, true, "±0.00", white}, {-0.004, true, "±0.00", white},
    };
    for (const Case& c : cases) {
        const CharaView::Difference shown = c.speed ? CharaView::speedDifference(c.difference)
                                                    : CharaView::statDifference(static_cast<int>(c.difference));
        EXPECT_EQ(shown.text, c.text) << c.difference;
        EXPECT_EQ(shown.colour, c.colour) << c.difference;
    }
}

} // namespace
