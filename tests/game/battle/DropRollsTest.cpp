// The drop rolls of a kill: the character roll, the coin amount and split, the boss item roll.
#include "battle/rules/DropRolls.h"

#include "RulesSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(DropRolls, CharacterRollAddsBonusesOnlyToARateAboveZero)
{
    const struct {
        float rate;
        int bonus;
        bool fever;
        int feverBonus;
        uint32_t draw; // r = (draw % 1000) x 0.1
        bool drops;
    } cases[] = {
        { 10.0f, 0, false, 0, 99, true }, // 9.9
        { 10.0f, 0, false, 0, 100, false }, // 10.0 is not below 10
        { 0.0f, 50, true, 50, 0, false }, // 0 never drops, bonuses or not
        { -5.0f, 50, false, 0, 0, false }, { 10.0f, 5, false, 20, 149, true }, // 15 > 14.9
        { 10.0f, 5, false, 20, 150, false }, { 10.0f, 5, true, 20, 349, true }, // super time adds its own
        { 100.0f, 0, false, 0, 999, true }, // 100 always
        { 10.0f, 0, false, 0, 1099, true }, // only % 1000 counts
    };
    for (const auto& c : cases) {
        ScriptedDraws draws({ c.draw });
        EXPECT_EQ(DropRolls::rollCharacter(c.rate, c.bonus, c.fever, c.feverBonus), c.drops)
            << "rate " << c.rate << ", draw " << c.draw;
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST(DropRolls, CoinAmountIsAtLeastOne)
{
    const struct {
        int value;
        int bonus;
        bool fever;
        int feverBonus;
        float damage;
        float maxHP;
        int amount;
    } cases[] = {
        { 50, 100, true, 100, 0.0f, 300.0f, 1 }, // a kill passes no damage: one coin
        { 50, 0, false, 0, 300.0f, 300.0f, 50 }, { 50, 50, false, 0, 300.0f, 300.0f, 75 },
        { 50, 50, true, 100, 150.0f, 300.0f, 75 }, // 75 then 150, half of it
        { 10, 0, false, 0, 1.0f, 300.0f, 1 }, // 0.033 rounds up
        { 10, 0, false, 0, 10.0f, 0.0f, 1 }, // no "maxHP": no share, still a coin
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropRolls::coinAmount(c.value, c.bonus, c.fever, c.feverBonus, c.damage, c.maxHP), c.amount)
            << c.value << " with " << c.damage << " of " << c.maxHP;
}

TEST(DropRolls, CoinSharesAddUpToTheAmount)
{
    const struct {
        int amount;
        int unit;
        int most;
        std::vector<int> shares;
    } cases[] = {
        { 1, 10, 5, { 1 } },
        { 10, 4, 5, { 4, 4, 2 } },
        { 8, 4, 5, { 4, 4 } },
        { 9, 2, 3, { 3, 3, 3 } }, // capped at three coins of ceil(9 / 3)
        { 5, 1, 4, { 2, 2, 1, 0 } }, // the last coins take only what is left
        { 7, 0, 0, { 7 } }, // a broken "coin" row divides by nothing
        { 0, 5, 5, {} },
    };
    for (const auto& c : cases) {
        const auto shares = DropRolls::coinShares(c.amount, c.unit, c.most);
        EXPECT_EQ(shares, c.shares) << c.amount << " by " << c.unit << ", at most " << c.most;
        EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), c.amount);
    }
}

// Rows of "item_master" for the item roll: id, name, ..., col 9-12 the stages and rates.
const DropRolls::Table kItems = {
    { "1", "herb", "", "", "", "", "", "", "", "3", "40", "0", "0", "100", "herb" },
    { "2", "stone", "", "", "", "", "", "", "", "3", "10", "2", "25", "300", "stone" },
    { "3", "feather", "", "", "", "", "", "", "", "4", "50", "2", "60", "200", "feather" },
    { "4", "broken" },
};

TEST(DropRolls, ItemCandidatesByStageTypeInTableOrder)
{
    const auto normal = DropRolls::itemCandidates(kItems, 1, 3, tableInt);
    ASSERT_EQ(normal.size(), 2u);
    EXPECT_EQ(normal[0].id, 1);
    EXPECT_EQ(normal[0].rate, 40);
    EXPECT_EQ(normal[1].id, 2);
    EXPECT_EQ(normal[1].rate, 10);
    const auto special = DropRolls::itemCandidates(kItems, 2, 2, tableInt);
    ASSERT_EQ(special.size(), 2u);
    EXPECT_EQ(special[1].id, 3);
    EXPECT_EQ(special[1].rate, 60);
    EXPECT_TRUE(DropRolls::itemCandidates(kItems, 1, 9, tableInt).empty());
    EXPECT_TRUE(DropRolls::itemCandidates(kItems, 3, 3, tableInt).empty());
}

TEST(DropRolls, ItemRollPicksThenRollsTheRatePlusBonus)
{
    const std::vector<DropRolls::ItemCandidate> candidates { { 1, 40 }, { 2, 10 } };
    const struct {
        int bonus;
        std::vector<uint32_t> draws; // the pick, then % 100
        int item;
    } cases[] = {
        { 0, { 0, 39 }, 1 }, { 0, { 0, 40 }, 0 }, { 0, { 3, 9 }, 2 }, { 0, { 1, 10 }, 0 }, { 5, { 1, 14 }, 2 },
        { -10, { 1, 0 }, 0 }, { 0, { 2, 139 }, 1 }, // both draws taken modulo
    };
    for (const auto& c : cases) {
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(DropRolls::rollItem(candidates, c.bonus), c.item) << c.draws[0] << ", " << c.draws[1];
        EXPECT_EQ(draws.left(), 0u);
    }
    // A stage that no row names drops nothing and draws nothing.
    ScriptedDraws none({});
    EXPECT_EQ(DropRolls::rollItem({}, 50), 0);
}

} // namespace
