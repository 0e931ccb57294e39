// The weighted panel draw with a scripted random source.
#include "battle/board/PanelDrop.h"

#include "Common.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t gNext = 0;
int gDraws = 0;

uint32_t scripted()
{
    ++gDraws;
    return gNext;
}

int toInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

// The sample set's drop table: colours in class 1, specials 6-9 in classes 1 and 2, 10 and 11
// in class 3, 12 in class 4, 13 in class 5.
const PanelDrop::Table kTable = {
    { "1", "color1", "100", "0", "0", "0", "0" }, { "2", "color2", "100", "0", "0", "0", "0" },
    { "3", "color3", "100", "0", "0", "0", "0" }, { "4", "color4", "100", "0", "0", "0", "0" },
    { "5", "color5", "100", "0", "0", "0", "0" }, { "6", "special6", "1", "10", "0", "0", "0" },
    { "7", "special7", "1", "10", "0", "0", "0" }, { "8", "special8", "1", "10", "0", "0", "0" },
    { "9", "special9", "1", "10", "0", "0", "0" }, { "10", "special10", "0", "0", "10", "0", "0" },
    { "11", "special11", "0", "0", "10", "0", "0" }, { "12", "special12", "0", "0", "0", "10", "0" },
    { "13", "special13", "0", "0", "0", "0", "10" },
};

TEST(PanelDrop, ChainClassOfACount)
{
    const std::pair<int, int> cases[] = { { 0, 1 }, { 6, 1 }, { 7, 2 }, { 10, 2 }, { 11, 3 }, { 15, 3 },
                                          { 16, 4 }, { 20, 4 }, { 21, 5 }, { 39, 5 } };
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(PanelDrop::chainClass(count), expected) << count;
}

TEST(PanelDrop, DrawsTheFirstRowWhoseRunningSumReachesR)
{
    struct Case {
        int count;
        uint32_t random; // r = random % total + 1
        int kind;
    } cases[] = {
        { 6, 0, 1 },     // class 1, total 504: r 1
        { 6, 100, 2 },   // r 101
        { 6, 503, 9 },   // r 504, the last special's weight
        { 7, 0, 6 },     // class 2, total 40: r 1
        { 7, 39, 9 },    // r 40
        { 10, 15, 7 },   // r 16
        { 11, 0, 10 },   // class 3, total 20
        { 11, 19, 11 },
        { 21, 12345, 13 }, // class 5 holds one row
    };
    const auto rows = PanelDrop::readRows(kTable, toInt);
    for (const Case& c : cases) {
        gNext = c.random;
        EXPECT_EQ(PanelDrop::draw(rows, c.count, scripted), c.kind) << "count " << c.count << " random " << c.random;
    }
}

TEST(PanelDrop, WeightsBelowOneAreSkippedAndAnEmptyClassGivesKindOneWithoutADraw)
{
    // Total 5 (the -5 counts), but the walk skips it: every r lands on kind 4.
    const PanelDrop::Table negative = { { "3", "x", "-5" }, { "4", "x", "10" } };
    const auto rows = PanelDrop::readRows(negative, toInt);
    for (uint32_t random : { 0u, 4u }) {
        gNext = random;
        EXPECT_EQ(PanelDrop::draw(rows, 0, scripted), 4);
    }

    gDraws = 0;
    EXPECT_EQ(PanelDrop::draw({}, 0, scripted), 1);
    const PanelDrop::Table cancelled = { { "3", "x", "-5" }, { "4", "x", "5" } };
    EXPECT_EQ(PanelDrop::draw(PanelDrop::readRows(cancelled, toInt), 0, scripted), 1);
    // A short row reads 0 in the columns it lacks.
    EXPECT_EQ(PanelDrop::draw(PanelDrop::readRows(cancelled, toInt), 21, scripted), 1);
    EXPECT_EQ(gDraws, 0);
}

} // namespace
