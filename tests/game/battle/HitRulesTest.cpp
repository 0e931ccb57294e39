// The chain bonus of a party member's basic attack and the strong coefficient's modifiers.
#include "battle/rules/Damage.h"

#include <gtest/gtest.h>

namespace {

TEST(HitRules, ChainBonusGrowsWithThePanelsOfTheMembersColour)
{
    const struct {
        int panels;
        float bonus;
    } cases[] = { { 0, 0.0f }, { 1, 0.3f }, { 2, 0.6f }, { 3, 1.0f }, { 5, 1.2f }, { 10, 1.7f }, { -1, 0.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR(Damage::chainBonus(c.panels), c.bonus, 1e-6) << c.panels;
    // Three panels make exactly 1.0, so a three-panel chain keeps the base damage.
    EXPECT_EQ(Damage::chainBonus(3), 1.0f);
}

TEST(HitRules, OnlyAStrongCoefficientTakesTheModifiers)
{
    const struct {
        int coefficient, strong, rate11, weak, rate10, result;
    } cases[] = {
        { 150, 10, 120, 5, 110, 165 },
        { 150, 0, 100, 0, 100, 150 },
        { 150, 0, 50, 0, 100, 100 }, // a lowered strength percent takes its points away
        { 101, 0, 100, 0, 200, 1 },
        { 100, 10, 120, 5, 110, 100 },
        { 50, 10, 120, 5, 110, 50 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Damage::strongCoefficient(c.coefficient, c.strong, c.rate11, c.weak, c.rate10), c.result)
            << c.coefficient << " " << c.strong << " " << c.rate11 << " " << c.weak << " " << c.rate10;
}

} // namespace
