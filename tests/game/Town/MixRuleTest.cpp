// The mix rule over the sample recipes: ingredients as a multiset in any order with the
// method, consumed whatever comes of it, the price taken only when the coins suffice, shared
// recipes drawn through the random seam; and the first step's grid and picks.
#include "TownStageFixture.h"

#include "Town/Common/UserData.h"
#include "Town/FourColumnTableViewCell.h"
#include "Town/MixFailureLayer.h"
#include "Town/MixLayer.h"
#include "Town/MixStepOneLayer.h"
#include "Town/MixSuccessLayer.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Seams.h"
#include "engine/scene/Label.h"

namespace {

// Checks mixing on three levels: matching recipes against hand-made lists, the row arithmetic of
// the ingredient grid, and live layers on a stage with the sample town. The MixRule tests write
// coins and counts to the save, call mix, then read back the popup, the save and the prices passed
// to the callback. Prices are compared only after the popup has been closed. The MixStepOne test
// saves the owned counts before it creates its layer, then works the layer through its own
// methods.
engine::ValueMap recipe(const std::string& id, const std::string& a, const std::string& b, int method)
{
    return { { "id", engine::Value(id) }, { "material_id_1", engine::Value(a) }, { "material_id_2", engine::Value(b) },
        { "material_id_3", engine::Value("") }, { "mix_id", engine::Value(method) } };
}

// Keeps the order of the matches, so comparing the result also checks that order. A match without
// an id makes at() throw.
std::vector<std::string> idsOf(const engine::ValueVector& found)
{
    std::vector<std::string> ids;
    for (const auto& item : found)
        ids.push_back(item.asValueMap().at("id").asString());
    return ids;
}

TEST(MixCandidates, IngredientsMatchAsAMultisetWithTheMethod)
{
    // Recipes a and c have the same ingredients and method, so one pick must return both. Recipe b
    // needs m_1 twice, which tells a multiset from a plain set.
    engine::ValueVector items { engine::Value(recipe("a", "m_1", "m_2", 1)), engine::Value(recipe("b", "m_1", "m_1", 2)),
        engine::Value(recipe("c", "m_1", "m_2", 1)), engine::Value(recipe("d", "i_1", "", 3)) };
    struct Case {
        const char* what;
        std::vector<std::string> ids;
        int method;
        std::vector<std::string> found;
    };
    // For example, m_1, m_2, m_2 holds the same distinct ids as recipe a but one m_2 too many, so
    // it must find nothing.
    const Case cases[] = {
        { "in order", { "m_1", "m_2", "" }, 1, { "a", "c" } },
        { "in another order", { "", "m_2", "m_1" }, 1, { "a", "c" } },
        { "one too many", { "m_1", "m_2", "m_3" }, 1, {} },
        { "one too few", { "m_1", "", "" }, 1, {} },
        { "a double id", { "m_1", "m_1", "" }, 2, { "b" } },
        { "a double id where one is named", { "m_1", "m_2", "m_2" }, 1, {} },
        { "the wrong method", { "m_1", "m_2", "" }, 2, {} },
        { "an item as ingredient", { "i_1", "", "" }, 3, { "d" } },
        { "nothing given", { "", "", "" }, 1, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(MixLayer::candidates(items, c.ids, c.method)), c.found) << c.what;
}

TEST(MixGrid, FourToARowFromTheTop)
{
    // The count rounds up: 4 entries fill one row, and a fifth opens a second.
    EXPECT_EQ(MixStepOneLayer::rowCount(0), 0);
    EXPECT_EQ(MixStepOneLayer::rowCount(4), 1);
    EXPECT_EQ(MixStepOneLayer::firstOfRow(0, 4), 0);
    EXPECT_EQ(MixStepOneLayer::rowCount(5), 2);
    // Rows count from the bottom. With 5 entries row 1 holds entries 0 to 3, and row 0 below it
    // starts at entry 4.
    EXPECT_EQ(MixStepOneLayer::firstOfRow(1, 5), 0) << "the top row starts the list";
    EXPECT_EQ(MixStepOneLayer::firstOfRow(0, 5), 4);
}

class MixRule : public TownStageFixture {
protected:
    void SetUp() override
    {
        TownStageFixture::SetUp();
        useSampleTown();
        startStage();
        // Stored before the layer is created, so the flag is already true when the layer is built
        // and enters the scene.
        UD::saveBool("help_4", true);
        mMix = MixLayer::create();
        ASSERT_NE(mMix, nullptr);
        // The captured fixture outlives the layer's use of it, because TearDown purges the
        // director before the fixture's members are destroyed.
        mMix->setCallback([this](int price) { mPrices.push_back(price); });
        mScene->addChild(mMix);
        frames(1);
    }
    static int coins() { return WXSqlite::getInstance()->selectData("coin", "user_parameter", "id = 1")[0]["coin"]; }
    static void setCoins(int value)
    {
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = " + std::to_string(value), "id = 1"));
    }
    // Looks at direct children of the mix layer and returns the first of the wanted type. A null
    // result means that popup is not shown, which the tests use as a check.
    template <class Popup> Popup* popup() const
    {
        for (auto* child : mMix->getChildren())
            if (auto* found = dynamic_cast<Popup*>(child))
                return found;
        return nullptr;
    }
    template <class Popup> void closePopup()
    {
        auto* shown = popup<Popup>();
        ASSERT_NE(shown, nullptr);
        shown->menuClose(nullptr);
        // Lets the closed popup leave before the next mix looks for its own.
        frames(1);
    }

    // Borrowed: the scene holds the layer once it is added.
    MixLayer* mMix = nullptr;
    std::vector<int> mPrices;
};

// Items 2 and 8 are both m_2 and m_3 by method 3 (300 coins).
TEST_F(MixRule, CoinsExactlyEnoughMakeOneOfTheSharedRecipesByTheDraw)
{
    // Both passes give the same ingredients and differ only in the draw. Draw 1 is expected to
    // make item 8 and draw 2 item 2, as the remainder by 2 would pick from a list of two.
    for (uint32_t draw : { 1u, 2u }) {
        setCoins(300);
        UD::saveInt("material_m_2_number", 1);
        UD::saveInt("material_m_3_number", 1);
        // The draw is captured by value because the source stays installed after the loop variable
        // is gone; TearDown resets it.
        engine::setRandomSource([draw] { return draw; });
        mMix->mix({ "m_3", "", "m_2" }, 3);
        ASSERT_NE(popup<MixSuccessLayer>(), nullptr);
        // The limit itself suffices: 300 coins less 300 leaves 0.
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(UD::loadInt("material_m_2_number"), 0);
        EXPECT_EQ(UD::loadInt("material_m_3_number"), 0);
        closePopup<MixSuccessLayer>();
    }
    EXPECT_EQ(UD::loadInt("item_i_8_number"), 1) << "draw 1 of 2";
    EXPECT_EQ(UD::loadInt("item_i_2_number"), 1) << "draw 2 of 2";
    EXPECT_TRUE(UD::loadBool("made_item_i_2"));
    EXPECT_EQ(mPrices, (std::vector<int> { 300, 300 }));
}

TEST_F(MixRule, OneCoinShortFailsTakesNoCoinsAndStillConsumes)
{
    // One below the price of 300. The counts still drop by one each, from 1 to 0 and from 2 to 1,
    // while the coins stay at 299.
    setCoins(299);
    UD::saveInt("material_m_2_number", 1);
    UD::saveInt("material_m_3_number", 2);
    mMix->mix({ "m_2", "m_3", "" }, 3);
    ASSERT_NE(popup<MixFailureLayer>(), nullptr);
    EXPECT_EQ(coins(), 299);
    EXPECT_EQ(UD::loadInt("material_m_2_number"), 0);
    EXPECT_EQ(UD::loadInt("material_m_3_number"), 1);
    EXPECT_FALSE(UD::loadBool("made_item_i_2"));
    closePopup<MixFailureLayer>();
    EXPECT_EQ(mPrices, (std::vector<int> { 300 })) << "the looked-up price after a failure too";

    // The wrong method with enough coins: its price goes.
    setCoins(1000);
    // Only m_2 is refilled, since one m_3 is left from the first mix. No recipe matches method 1,
    // yet 1000 coins become 900.
    UD::saveInt("material_m_2_number", 1);
    mMix->mix({ "m_2", "m_3", "" }, 1);
    ASSERT_NE(popup<MixFailureLayer>(), nullptr);
    EXPECT_EQ(coins(), 900);
}

TEST_F(MixRule, ACountNeverGoesBelowZero)
{
    setCoins(1000);
    UD::saveInt("material_m_1_number", 1);
    // Two are used with one owned, so plain subtraction would store -1.
    mMix->mix({ "m_1", "m_1", "" }, 3); // item 6's recipe with one m_1 owned
    EXPECT_EQ(UD::loadInt("material_m_1_number"), 0);
    EXPECT_NE(popup<MixSuccessLayer>(), nullptr) << "the rule itself does not count; the steps do";
}

class MixStepOne : public TownStageFixture {
protected:
    void SetUp() override
    {
        TownStageFixture::SetUp();
        useSampleTown();
        startStage();
    }
};

TEST_F(MixStepOne, FiveCandidatesMakeTwoRowsAndPicksKeepToTheOwnedCounts)
{
    // Four materials and one item give five entries, the smallest number that needs a second row.
    for (int m = 1; m <= 4; ++m)
        UD::saveInt(("material_m_" + std::to_string(m) + "_number").c_str(), 1);
    UD::saveInt("item_i_1_number", 2);
    auto* step = MixStepOneLayer::create();
    ASSERT_NE(step, nullptr);
    mScene->addChild(step);
    frames(1);
    auto* table = step->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(step->numberOfCellsInTableView(table), 2);
    // Index 0 is the bottom row. It holds only the fifth entry, so its first place shows and the
    // other three are hidden.
    auto* bottom = dynamic_cast<FourColumnTableViewCell*>(table->cellAtIndex(0));
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(bottom->getLayout()->getChildByName("Node1")->isVisible()) << "the item after the materials";
    for (const char* hidden : { "Node2", "Node3", "Node4" })
        EXPECT_FALSE(bottom->getLayout()->getChildByName(hidden)->isVisible()) << hidden;

    // The second m_1 is ignored because one is owned, while both i_1 are accepted because two are.
    // That fills the three places.
    step->onSelect("m_1");
    step->onSelect("m_1"); // one owned
    step->onSelect("i_1");
    step->onSelect("i_1");
    EXPECT_EQ(step->getSelectedMaterials(), (std::vector<std::string> { "m_1", "i_1", "i_1" }));
    step->onSelect("m_2");
    EXPECT_EQ(step->getSelectedMaterials(), (std::vector<std::string> { "m_1", "i_1", "i_1" })) << "all full";
    // Removing the middle place and picking again fills the middle.
    auto* remove = step->getLayout()->getChildByName("MaterialRemoveButton2");
    // The method is called directly with the button of the second place. The place becomes empty
    // and i_1 stays third instead of moving up.
    step->removeMaterial(remove, TownButtons::Phase::ENDED);
    EXPECT_EQ(step->getSelectedMaterials(), (std::vector<std::string> { "m_1", "", "i_1" }));
    step->onSelect("m_3");
    EXPECT_EQ(step->getSelectedMaterials(), (std::vector<std::string> { "m_1", "m_3", "i_1" }));
}

} // namespace
