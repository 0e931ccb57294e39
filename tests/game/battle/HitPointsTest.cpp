// One HP change as numbers: the clamps, the dead combatant and the bar's percent.
#include "battle/rules/HitPoints.h"

#include <gtest/gtest.h>

namespace {

TEST(HitPoints, DamageStopsAtZeroAndHealsAtTheMaximum)
{
    const struct {
        float current;
        bool heal;
        int amount;
        bool applies;
        float hp;
        float percent;
    } cases[] = {
        { 200, false, 50, true, 150, 75 },
        { 30, false, 50, true, 0, 0 }, // the full amount is still shown by the caller
        { 150, true, 30, true, 180, 90 },
        { 190, true, 30, true, 200, 100 },
        { 0, true, 30, false, 0, 0 }, // a dead combatant is not healed
        { 0, false, 30, false, 0, 0 },
        { -1, false, 30, false, 0, 0 },
    };
    for (const auto& c : cases) {
        const auto change = HitPoints::apply(c.current, 200, c.heal, c.amount);
        EXPECT_EQ(change.applies, c.applies) << c.current << (c.heal ? " + " : " - ") << c.amount;
        EXPECT_FLOAT_EQ(change.hp, c.hp) << c.current;
        EXPECT_FLOAT_EQ(change.percent, c.percent) << c.current;
    }
    // Without a maximum the bar shows empty instead of dividing by it.
    EXPECT_FLOAT_EQ(HitPoints::apply(10, 0, false, 5).percent, 0);
}

TEST(HitPoints, NumberOffsetKeepsOddAndNegatesEven)
{
    const std::pair<uint32_t, int> cases[] = { { 0, 0 }, { 1, 1 }, { 2, -2 }, { 60, -60 }, { 61, 0 }, { 120, 59 } };
    for (const auto& [draw, offset] : cases)
        EXPECT_EQ(HitPoints::numberOffset(draw), offset) << draw;
}

TEST(HitPoints, ASideStandsWhileSomeoneHasHPAboveZero)
{
    using Side = std::map<int, std::map<std::string, float>>;
    const struct {
        const char* name;
        Side side;
        bool standing;
    } cases[] = {
        { "nobody", {}, false },
        { "all down", { { 0, { { "currentHP", 0 } } }, { 3, { { "currentHP", -2 } } } }, false },
        { "no HP entry", { { 0, { { "maxHP", 100 } } } }, false },
        { "the last one up", { { 0, { { "currentHP", 0 } } }, { 4, { { "currentHP", 0.5f } } } }, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitPoints::anyStanding(c.side), c.standing) << c.name;
}

} // namespace
