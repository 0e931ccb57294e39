// The numbers behind a line-up and the modifiers, as plain rules: the weighted walk, the
// turn count, the PVP handicap row and each stat kind with its floor.
#include "battle/EnemyDraw.h"
#include "battle/Modifier.h"

#include "engine/base/Seams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks enemy selection and stat changes as plain calculations on small inputs, without opening a
// battle. EnemyDraw::draw() turns one random number into a value from 1 to the weight total, and
// walk() turns that value into a row; the walk is also tested alone with chosen values. The
// Modifier tests hand a Combatant's maps over through target() and read the changes back from the
// same maps.
TEST(EnemyDraw, WalkStopsWhereTheRunningValueFallsBelowTheDraw)
{
    // The running value starts at the total of 60 and loses each row's weight in turn: 30, 10, 0.
    // Because it must fall strictly below r, 31 to 60 stop at row 0, 11 to 30 at row 1 and 1 to 10
    // at row 2, so a row owns as many values as its weight.
    const std::vector<int> weights { 30, 20, 10 };
    const struct {
        uint32_t r;
        int row;
    } cases[] = { { 60, 0 }, { 31, 0 }, { 30, 1 }, { 11, 1 }, { 10, 2 }, { 1, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ(EnemyDraw::walk(weights, c.r), c.row) << "r " << c.r;
    // A row of weight 0 is never where the walk stops.
    EXPECT_EQ(EnemyDraw::walk({ 0, 5 }, 5), 1);
}

TEST(EnemyDraw, NoDrawWithoutAPositiveTotal)
{
    // Counts the calls, since an empty or all-zero list must not use up a random number and shift
    // later draws.
    int draws = 0;
    engine::setRandomSource([&] {
        ++draws;
        return 59u;
    });
    EXPECT_EQ(EnemyDraw::draw({}), -1);
    EXPECT_EQ(EnemyDraw::draw({ 0, 0 }), -1);
    EXPECT_EQ(draws, 0);
    // 59 % 60 + 1 = 60: the first row.
    EXPECT_EQ(EnemyDraw::draw({ 30, 20, 10 }), 0);
    EXPECT_EQ(draws, 1);
    // The source holds a reference to the local counter, so it must be removed before the test
    // returns. The checks above are EXPECT, which do not return early and skip this.
    engine::resetRandomSource();
}

// A percent below 100 lengthens the wait by the missing share: 2.0 at 50 becomes 2.0 x 1.5 = 3,
// not 2.0 / 0.5 = 4. Above 100 it divides, so 3.0 at 200 is 1.5 and counts as 2. That 1.26 also
// gives 2 rules out rounding to the nearest.
TEST(EnemyDraw, TurnCountBySpeedAndTheSpeedPercent)
{
    const struct {
        float speed;
        int percent;
        int turns;
    } cases[] = { { 2.0f, 50, 3 }, { 3.0f, 200, 2 }, { 1.26f, 100, 2 }, { 2.0f, 100, 2 }, { 0.5f, 100, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(EnemyDraw::turnCount(c.speed, c.percent), c.turns) << c.speed << " at " << c.percent << " %";
}

// The thresholds ascend, and the row taken is the nearest one on the side of zero: a gap of 30
// takes 20 and not 40, -15 takes -10 and not -20. The result -1 means no row and must not be used
// as an index.
TEST(EnemyDraw, HandicapRowByLevelGap)
{
    const struct {
        std::vector<int> thresholds;
        int gap;
        int row;
    } cases[] = {
        { { 0, 10, 20, 40 }, 30, 2 },    // the last row at most the gap
        { { -20, -10, 0 }, -15, 1 },     // the first row at least the gap
        { { -20, -10, 0, 10 }, 0, 2 },   // a gap of 0: the first at least 0
        { { 10, 20 }, 5, -1 },           // no row covers it
        { { -20, -10 }, 0, -1 },
        { {}, 30, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnemyDraw::gapRow(c.thresholds, c.gap), c.row) << "gap " << c.gap;
}

// target() has to refer to these maps, not copy them, or the changes would be lost with the
// temporary. Only statuses 1 and 2 have a resistance, which leaves 7 unknown.
struct Combatant {
    std::map<std::string, int> stats { { "criticalRate", 5 }, { "criticalDamage", 150 }, { "recoverySkill", 100 } };
    std::map<std::string, float> battle { { "maxHP", 200 }, { "currentHP", 200 }, { "physicsAttack", 100 } };
    std::map<std::string, float> speeds { { "speedOriginal", 10 }, { "currentSpeed", 10 } };
    std::map<int, int> resistances { { 1, 100 }, { 2, 100 } };
    Modifier::Target target() { return { stats, battle, speeds, resistances }; }
};

// Speed up by 20 divides 10 by 1.2, and down by 20 multiplies it by 1.2. The maximum HP moves by
// percent, 200 to 220, but the critical rate by points: 5 - 10 would be -5 and is held at 0.
// Current HP follows the maximum up only when it was full, and is cut when the new maximum falls
// below it, as 50 is to 40.
TEST(Modifier, EachStatKindWithItsFloor)
{
    const struct {
        const char* what;
        int kind;
        int amount;
        float currentHP; // before
        const char* key;
        float expected;
        float expectedHP; // after, when the kind is 8
    } cases[] = {
        { "speed up", 5, 20, 200, "speedOriginal", 10.0f / 1.2f, 0 },
        { "speed down", 5, -20, 200, "speedOriginal", 12, 0 },
        { "critical damage floor", 7, -60, 200, "criticalDamage", 100, 0 },
        { "critical rate floor", 6, -10, 200, "criticalRate", 0, 0 },
        { "full HP stays full", 8, 10, 200, "maxHP", 220, 220 },
        { "wounded keeps its HP", 8, 10, 50, "maxHP", 220, 50 },
        { "wounded cut to the new maximum", 8, -80, 50, "maxHP", 40, 40 },
        { "attack floor", 1, -150, 200, "physicsAttack", 0, 0 },
        { "recovery", 9, -30, 200, "recoverySkill", 70, 0 },
    };
    for (const auto& c : cases) {
        Combatant combatant;
        combatant.battle["currentHP"] = c.currentHP;
        Modifier::changeStat(combatant.target(), c.kind, c.amount);
        const std::string key = c.key;
        // count() finds the map that holds the key, because operator[] would insert a missing key
        // as 0.
        const float value = combatant.stats.count(key) ? static_cast<float>(combatant.stats[key])
            : combatant.battle.count(key)                ? combatant.battle[key]
                                                         : combatant.speeds[key];
        EXPECT_NEAR(value, c.expected, 0.01) << c.what;
        if (c.kind == 8) {
            EXPECT_FLOAT_EQ(combatant.battle["currentHP"], c.expectedHP) << c.what;
        }
        // A speed change has to move both speed entries together.
        if (c.kind == 5) {
            EXPECT_FLOAT_EQ(combatant.speeds["currentSpeed"], combatant.speeds["speedOriginal"]) << c.what;
        }
    }
}

TEST(Modifier, ResistanceHasNoBoundsAndAnUnknownStatusChangesNothing)
{
    // Resistance moves by points, 100 - 130 = -30.
    Combatant combatant;
    Modifier::changeResistance(combatant.target(), 1, -130);
    EXPECT_EQ(combatant.resistances[1], -30);
    Modifier::changeResistance(combatant.target(), 7, 50);
    EXPECT_EQ(combatant.resistances.count(7), 0u);
    EXPECT_EQ(combatant.resistances[2], 100);
    // Kinds outside 1-11 do nothing.
    const auto before = combatant.battle;
    Modifier::changeStat(combatant.target(), 12, 50);
    EXPECT_EQ(combatant.battle, before);
}

} // namespace
