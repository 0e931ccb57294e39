// Base damage, attribute coefficients and the critical test, with scripted draws.
#include "battle/rules/Damage.h"

#include "RulesSupport.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Damage, BaseSpansFourAroundTwiceTheRoundedDifference)
{
    const struct {
        int attack;
        int defense;
        int lowest; // draw 0; draw 4 gives lowest + 4
    } cases[] = {
        { 100, 50, 34 }, // 17.727 rounds to 18
        { 10, 100, 0 }, // -7.73: the base stays 2, so 0 to 4
        { 11, 0, 4 }, // exactly 2.5 rounds away from zero to 3
        { 33, 0, 12 }, // 7.4999... in double rounds to 7
        { 0, 0, 0 },
    };
    for (const auto& c : cases) {
        for (uint32_t draw : { 0u, 4u, 9u }) {
            ScriptedDraws draws({ draw });
            EXPECT_EQ(Damage::base(c.attack, c.defense), c.lowest + static_cast<int>(draw % 5))
                << c.attack << " against " << c.defense << ", draw " << draw;
            EXPECT_EQ(draws.left(), 0u);
        }
    }
}

TEST(Damage, OlderSceneBaseDividesDefenseBy29AndScalesByTen)
{
    const struct {
        int attack;
        int defense;
        int lowest;
    } cases[] = { { 100, 50, 208 }, { 11, 0, 28 }, { 10, 100, 8 }, { 120, 58, 248 } };
    for (const auto& c : cases) {
        ScriptedDraws draws({ 0, 4 });
        EXPECT_EQ(Damage::base(c.attack, c.defense, Damage::OlderScene), c.lowest) << c.attack;
        EXPECT_EQ(Damage::base(c.attack, c.defense, Damage::OlderScene), c.lowest + 4) << c.attack;
    }
}

TEST(Damage, AttributeCoefficientTestsStrongBeforeWeak)
{
    const Damage::Table table = {
        { "0", "none", "0", "100", "0", "100" },
        { "1", "fire", "2", "150", "3", "50" },
        { "2", "same", "4", "120", "4", "80" },
        { "3", "short", "1" },
    };
    const struct {
        int category;
        int target;
        int percent;
    } cases[] = {
        { 1, 2, 150 },
        { 1, 3, 50 },
        { 1, 1, 100 },
        { 0, 3, 100 },
        { 2, 4, 120 }, // both columns name 4: the strong one wins
        { 3, 1, 100 }, // a short row stays neutral
        { 6, 1, 100 }, // no such row
        { -1, 1, 100 },
    };
    engine::LogCapture capture;
    for (const auto& c : cases)
        EXPECT_EQ(Damage::attributeCoefficient(table, c.category, c.target, tableInt), c.percent)
            << "row " << c.category << " against " << c.target;
    EXPECT_TRUE(capture.contains("attribute: no full row 3"));
}

TEST(Damage, CriticalByRateAndDamageWithTheirBuffs)
{
    const struct {
        int rate;
        int damagePercent;
        int rate6;
        int rate7;
        uint32_t draw;
        int damage;
        int result;
    } cases[] = {
        { 5, 150, 100, 100, 4, 35, 52 }, // draws 0-4 are critical; 52.5 is cut
        { 5, 150, 100, 100, 5, 35, 35 },
        { 5, 150, 100, 120, 0, 35, 63 }, // kind 7 at 120: x1.8
        { 5, 100, 100, 100, 0, 35, 35 }, // critical, but nothing for the caller to show
        { 0, 150, 100, 100, 0, 35, 35 }, // rate 0 never
        { 100, 150, 100, 100, 99, 10, 15 }, // rate 100 always
        { 10, 200, 150, 100, 14, 10, 20 }, // kind 6 at 150: 15 percent
        { 10, 200, 150, 100, 15, 10, 10 },
    };
    for (const auto& c : cases) {
        ScriptedDraws draws({ c.draw });
        EXPECT_EQ(Damage::critical(c.rate, c.damagePercent, c.rate6, c.rate7, c.damage), c.result)
            << "rate " << c.rate << ", draw " << c.draw;
        EXPECT_EQ(draws.left(), 0u);
    }
}

} // namespace
