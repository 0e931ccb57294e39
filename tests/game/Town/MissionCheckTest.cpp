// What solving a mission asks: every slot with an id and a number of 1 or more must be owned,
// summed per id; spending takes exactly that and nothing of the other slots.
#include "TownFixture.h"

#include "Town/Common/UserData.h"
#include "Town/MissionLayer.h"
#include "UD.h"

namespace {

class MissionCheck : public TownFixture {
protected:
    // Builds a mission row from id and number pairs. The keys count from 1, so slots[0] becomes
    // need_item_id_1 and need_item_number_1, and slots that aren't given have no keys at all.
    static engine::ValueMap mission(const std::vector<std::pair<std::string, int>>& slots)
    {
        engine::ValueMap row { { "id", engine::Value(1) } };
        for (std::size_t k = 0; k < slots.size(); ++k) {
            row["need_item_id_" + std::to_string(k + 1)] = engine::Value(slots[k].first);
            row["need_item_number_" + std::to_string(k + 1)] = engine::Value(slots[k].second);
        }
        return row;
    }
};

// Every case is measured against two of m_1 and one of i_1. A later slot that is met must not hide
// an earlier one that is short. With i_1 in two slots each asks 1 and would pass alone, but
// together they ask 2 of the 1 owned.
TEST_F(MissionCheck, EverySlotThatAsksMustBeOwned)
{
    UD::saveInt("material_m_1_number", 2);
    UD::saveInt("item_i_1_number", 1);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> slots;
        bool enough;
    };
    const Case cases[] = {
        { "no slot", {}, true },
        { "a slot of 0 asks nothing", { { "m_9", 0 } }, true },
        { "an empty id asks nothing", { { "", 5 } }, true },
        { "exactly owned", { { "m_1", 2 }, { "i_1", 1 } }, true },
        { "the first short, the second met", { { "m_1", 3 }, { "i_1", 1 } }, false },
        { "one id in two slots counts twice", { { "i_1", 1 }, { "i_1", 1 } }, false },
        { "an item read as an item", { { "i_1", 2 } }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MissionLayer::hasEnough(mission(c.slots)), c.enough) << c.what;
}

TEST_F(MissionCheck, SpendingTakesWhatTheSlotsAsk)
{
    UD::saveInt("material_m_1_number", 2);
    UD::saveInt("material_m_2_number", 4);
    UD::saveInt("item_i_1_number", 1);
    // The last two slots ask nothing, one by its number of 0 and one by its empty id, so m_2 must
    // keep its 4 while m_1 and i_1 go down to 0.
    auto row = mission({ { "m_1", 2 }, { "i_1", 1 }, { "m_2", 0 }, { "", 3 } });
    // An assertion, so that nothing is spent on a mission that could not be paid.
    ASSERT_TRUE(MissionLayer::hasEnough(row));
    MissionLayer::consume(row);
    EXPECT_EQ(UD::loadInt("material_m_1_number"), 0);
    EXPECT_EQ(UD::loadInt("item_i_1_number"), 0);
    EXPECT_EQ(UD::loadInt("material_m_2_number"), 4);
}

} // namespace
