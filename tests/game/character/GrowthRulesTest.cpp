// The sums of evolution and skill synthesis on small tables.
#include "character/GrowthRules.h"

#include <gtest/gtest.h>

namespace {

struct PriceCase {
    Common::Table prices;
    int skills;
    int price;
};

class SynthesisPriceOf : public ::testing::TestWithParam<PriceCase> {};

TEST_P(SynthesisPriceOf, TakesTheLastRowReachedInFileOrder)
{
    EXPECT_EQ(GrowthRules::synthesisPrice(GetParam().prices, GetParam().skills), GetParam().price);
}

const Common::Table kAscending = {{"0", "10"}, {"3", "20"}, {"5", "50"}};
// A later row with a smaller threshold still wins when it is reached.
const Common::Table kUnsorted = {{"5", "20"}, {"0", "5"}};

INSTANTIATE_TEST_SUITE_P(Tables, SynthesisPriceOf,
    ::testing::Values(PriceCase{kAscending, 0, 10}, PriceCase{kAscending, 4, 20}, PriceCase{kAscending, 5, 50},
                      PriceCase{kAscending, 9, 50}, PriceCase{kUnsorted, 7, 5}, PriceCase{kUnsorted, 3, 5},
                      PriceCase{{{"3", "20"}}, 0, 0}, PriceCase{{}, 4, 0}));

TEST(GrowthRulesMerge, AddsOneToAHeldSkillAndTheDonorsCountToANewOne)
{
    const auto merged = GrowthRules::mergedSkills({{7, 3}}, {{7, 2}, {9, 1}});
    EXPECT_EQ(merged, (std::map<int, int>{{7, 4}, {9, 1}}));
    EXPECT_EQ(GrowthRules::mergedSkills({{4, 1}}, {{5, 6}}), (std::map<int, int>{{4, 1}, {5, 6}}));
}

struct MaterialCase {
    int count;
    bool evolvable;
    int charaId;
    int needed;
};

class MaterialAt : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialAt, FollowsThePhaseTheNextCountLiesIn)
{
    // Phase 1 runs to count 2 with two of kind 4, phase 2 to count 5 with three of kind 8.
    std::vector<std::string> row(22, "0");
    row[12] = "2";
    row[15] = "4";
    row[16] = "2";
    row[17] = "5";
    row[20] = "8";
    row[21] = "3";
    const MaterialCase& c = GetParam();
    const GrowthRules::Material material = GrowthRules::material(row, c.count);
    EXPECT_EQ(material.evolvable, c.evolvable);
    EXPECT_EQ(material.charaId, c.charaId);
    EXPECT_EQ(material.needed, c.needed);
}

INSTANTIATE_TEST_SUITE_P(Counts, MaterialAt,
    ::testing::Values(MaterialCase{0, true, 4, 2}, MaterialCase{1, true, 4, 2},
                      // At the phase-1 boundary the next evolution is the first of phase 2.
                      MaterialCase{2, true, 8, 3}, MaterialCase{4, true, 8, 3}, MaterialCase{5, false, 0, 0}),
    [](const auto& info) { return "count" + std::to_string(info.param.count); });

} // namespace
