// What every town list shares: the rows' heights with an empty row at each end, the
// completed rate and the title sizes by the name's length in bytes.
#include "Town/MainTableViewCell.h"
#include "Town/MiddleLayer.h"

#include <gtest/gtest.h>

namespace {

TEST(TownList, RowsHaveAnEmptyRowAtEachEnd)
{
    struct Case {
        long entries;
        std::vector<float> heights; // from row 0, the lowest
    };
    const Case cases[] = {
        { 0, { 100, 210 } },
        { 3, { 100, 220, 220, 210, 210 } }, // A, B, C: C shows at the top, under the empty row
        { 1, { 100, 210, 210 } },
    };
    for (const auto& c : cases) {
        std::vector<float> heights;
        for (long k = 0; k < c.entries + 2; ++k) {
            auto size = MiddleLayer::rowSize(k, c.entries);
            EXPECT_EQ(size.width, 640) << c.entries << " entries, row " << k;
            heights.push_back(size.height);
        }
        EXPECT_EQ(heights, c.heights) << c.entries << " entries";
    }
}

TEST(TownList, CompletedRateIsAWholePercentRoundedDown)
{
    struct Case {
        int done, total, rate;
    };
    // 53 of 100 in single-precision floats gives 52; whole numbers give 53.
    const Case cases[] = { { 2, 3, 66 }, { 3, 3, 100 }, { 0, 0, 0 }, { 53, 100, 53 }, { 1, 3, 33 }, { 1, 107, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(MiddleLayer::completedRate(c.done, c.total), c.rate) << c.done << " of " << c.total;
}

TEST(TownList, LongTitlesAreSetSmaller)
{
    struct Case {
        std::size_t bytes;
        float size;
    };
    const Case cases[] = { { 0, 36 }, { 20, 36 }, { 21, 32 }, { 25, 32 }, { 26, 29 }, { 30, 29 }, { 31, 25 },
        { 60, 25 } };
    for (const auto& c : cases)
        EXPECT_EQ(MainTableViewCell::titleFontSize(std::string(c.bytes, 'a')), c.size) << c.bytes << " bytes";
    EXPECT_EQ(MainTableViewCell::titleFontSize("アイテム名前です"), 32) << "8 characters of 3 bytes";
}

} // namespace
