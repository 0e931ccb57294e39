// The rarity's ball and opening: rarities 4 and 5 share the fourth, 6 has the fifth, and a
// rarity outside 1 to 6 has none.
#include "gacha_shop/GachaReveal.h"

#include <gtest/gtest.h>

namespace {

TEST(GachaReveal, EachRarityHasItsBallAndOpening)
{
    struct Case {
        int rarity;
        const char* ball;
        const char* opening;
    };
    const Case cases[] = {
        { 1, "ss_gacha/ball1", "ss_gacha/ball1_open" },
        { 3, "ss_gacha/ball3", "ss_gacha/ball3_open" },
        { 4, "ss_gacha/ball4", "ss_gacha/ball4_open" },
        { 5, "ss_gacha/ball4", "ss_gacha/ball4_open" },
        { 6, "ss_gacha/ball5", "ss_gacha/ball5_open" },
        { 0, "", "" },
        { 7, "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GachaReveal::ballAnimation(c.rarity), c.ball) << c.rarity;
        EXPECT_EQ(GachaReveal::openingAnimation(c.rarity), c.opening) << c.rarity;
    }
}

} // namespace
