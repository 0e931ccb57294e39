// The town's list screens from a new save, pressed as a player presses them: the building
// shop (a first purchase, the coin alert, the new marks) and the item list (sales).
#include "TownScenario.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/ItemLayer.h"
#include "Town/MixStepOneLayer.h"
#include "Town/MainTableViewCell.h"
#include "Town/ShopTownLayer.h"

#include "engine/platform/Audio.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"

#include <set>
#include <vector>

namespace {

// Opens the town's list screens through the footer buttons and checks rows, labels, music, coins
// and saved keys after each tap. Each fixture seeds a save before the town is entered, and the
// derived ones add what their list needs. The helpers find a screen by class name, turn its nodes
// into paths and tap those paths, so a button has to be reachable on screen. State is shared
// through UD and the coin count, so the steps within a test build on one another and their order
// matters.
const std::string kTown = "TownScene[0]/";

class TownMenus : public TownScenario {
protected:
    // Marks the town's own first help page as seen. The help pages of the lists have other keys
    // and still appear, which is why the tests call closeHelp after a first opening.
    void seedTown() override { UD::saveBool("help_1", true); }

    // Null means that no such screen is open, and the tests use that to check that a list has
    // closed. A pointer from here is not to be used after its list closes.
    MiddleLayer* list(const std::string& className) const
    {
        auto found = findAll(className);
        return found.empty() ? nullptr : dynamic_cast<MiddleLayer*>(found.front());
    }

    // Rows are numbered from the bottom, with the top row's index equal to the number of rows. In
    // a shop of 25 rows, building 1 is row 25 and building 4 is row 22.
    MainTableViewCell* row(MiddleLayer* list, long index) const
    {
        return dynamic_cast<MainTableViewCell*>(list->getTableView()->cellAtIndex(index));
    }
    std::string pathOf(const engine::Node* node) const { return engine::NodePath::pathOf(getRunningScene(), node); }
    std::string rowText(MiddleLayer* list, long index, const std::string& label) const
    {
        auto* cell = row(list, index);
        // A missing cell gives a text that no label shows, so the caller's comparison fails with a
        // readable message instead of reading through null.
        return cell ? labelText(pathOf(cell->getLayout()) + "/" + label) : "<no row>";
    }
    bool tapRowButton(MiddleLayer* list, long index)
    {
        auto* cell = row(list, index);
        if (!cell || !cell->getActionButtion()) {
            // Records the reason here and returns false, so the caller's ASSERT_TRUE stops the
            // test as well.
            ADD_FAILURE() << "no button in row " << index;
            return false;
        }
        return tap(pathOf(cell->getActionButtion()));
    }
    // A list's own help page shows on its first opening; closed as a player closes it.
    void closeHelp(MiddleLayer* list, bool turnsPage)
    {
        std::string help = pathOf(list) + "/HelpTownLayer[0]";
        ASSERT_NE(tryFind(help), nullptr) << dumpTree();
        // For help with a second page, such as the shop's: the tap on the middle of the screen
        // turns to it before the close button is pressed.
        if (turnsPage)
            tapAt(320, 568);
        ASSERT_TRUE(tap(help + "/Node[0]/CloseButton"));
        advance(0.1);
    }
    // Only taps. Callers advance the clock afterwards, before they check that the list has gone or
    // press the footer again.
    void closeList(MiddleLayer* list) { ASSERT_TRUE(tap(pathOf(list) + "/Content/CloseMenu/CloseButton")); }
    static std::string music() { return engine::Audio::getInstance()->getBackgroundMusicPath(); }
    // A node's rectangle of the given size from its bottom-left corner, in world space.
    static engine::Rect worldBox(engine::Node* node, const engine::Size& size)
    {
        // Both corners go through the node's transform, so the scale of its parents is included.
        // The size is a parameter because a table is measured by its visible window and other
        // nodes by their content.
        auto low = node->convertToWorldSpace(engine::Vec2(0, 0));
        auto high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }
};

// Rank 1 offers buildings 1 to 25, building 1 at the top; building 4 costs 104 coins.
TEST_F(TownMenus, TheShopSellsAFirstBuildingForExactlyItsPrice)
{
    enterIsland();
    ASSERT_TRUE(tap(kTown + "Footer/ShopButton"));
    advance(0.1);
    auto* shop = list("ShopTownLayer");
    ASSERT_NE(shop, nullptr) << dumpTree();
    EXPECT_EQ(shop->getLocalZOrder(), 3);
    EXPECT_EQ(music(), writablePath() + "resource/town/sound/bgm_shop.mp3");
    closeHelp(shop, true);
    EXPECT_TRUE(UD::loadBool("help_2_1"));
    // With 25 rows a building's row is 26 minus its id, which gives the 25, 23 and 22 used below.
    ASSERT_EQ(shop->getRows().size(), 25u);
    EXPECT_EQ(rowText(shop, 25, "TitleLabel"), "建物1") << "file order from the top";
    EXPECT_EQ(rowText(shop, 22, "TitleLabel"), "建物4");
    EXPECT_EQ(rowText(shop, 22, "PriceLabel"), "104G");
    EXPECT_EQ(rowText(shop, 22, "PlusCatNumberLabel"), "＋1人");
    EXPECT_EQ(labelText(pathOf(shop) + "/Content/Header/RateLabel"), "0");
    EXPECT_TRUE(row(shop, 25)->getLayout()->getChildByName("NewIconSprite")->isVisible());
    EXPECT_EQ(UD::loadInt("building_1_check"), 2) << "shown when made and at the reload";
    auto* sign = dynamic_cast<engine::Sprite*>(row(shop, 23)->getLayout()->getChildByName("ItemSprite"));
    ASSERT_TRUE(sign && sign->getTexture());
    EXPECT_EQ(sign->getTexture()->getFileName(), "map/house3_lv1_1.png") << "building 3 has no _0 picture";
    shot("1-shop");

    // One coin short: the alert, nothing bought.
    setCoins(103);
    ASSERT_TRUE(tapRowButton(shop, 22));
    advance(0.1);
    ASSERT_EQ(findAll("AlertLayer").size(), 1u);
    EXPECT_EQ(labelText(pathOf(shop) + "/AlertLayer[0]/Node[0]/MessageLabel"), "コインがたりません。");
    shot("2-too-few-coins");
    // The alert is closed first so that the next tap on the row reaches the row's button.
    ASSERT_TRUE(tap(pathOf(shop) + "/AlertLayer[0]/Node[0]/CloseButton"));
    advance(0.1);
    EXPECT_EQ(coins(), 103);
    EXPECT_FALSE(UD::loadBool("building_4_bought"));
    EXPECT_EQ(building(4), nullptr);

    // Exactly enough: bought, on the map at once, the row dimmed and a second tap nothing.
    setCoins(104);
    ASSERT_TRUE(tapRowButton(shop, 22));
    advance(0.1);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(UD::loadBool("building_4_bought"));
    EXPECT_EQ(UD::loadInt("building_4_level"), 1);
    EXPECT_NE(building(4), nullptr);
    EXPECT_EQ(row(shop, 22)->getActionButtion()->getOpacity(), 120);
    EXPECT_EQ(labelText(kTown + "Header/CoinLabel"), "0G");
    // Enough for a second purchase, so a tap that is wrongly accepted would show as 396 coins.
    // With 0 coins the lack of money alone would have stopped it.
    setCoins(500);
    ASSERT_TRUE(tapRowButton(shop, 22));
    advance(0.1);
    EXPECT_EQ(coins(), 500) << "no second charge";
    EXPECT_TRUE(findAll("AlertLayer").empty());
    shot("3-bought");

    closeList(shop);
    advance(0.1);
    EXPECT_EQ(list("ShopTownLayer"), nullptr);
    EXPECT_EQ(music(), writablePath() + "resource/town/sound/bgm_main.mp3");

    // The next opening: building 4 gone, no mark on what was seen, no help.
    ASSERT_TRUE(tap(kTown + "Footer/ShopButton"));
    advance(0.1);
    // Looked up again because the earlier pointer belonged to the closed list.
    shop = list("ShopTownLayer");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(tryFind(pathOf(shop) + "/HelpTownLayer[0]"), nullptr);
    // The bought row stayed, dimmed, until the list was made anew. Now buildings 1 to 3 move down
    // one index to rows 24 to 22, while building 5 keeps row 21.
    EXPECT_EQ(shop->getRows().size(), 24u);
    EXPECT_EQ(rowText(shop, 22, "TitleLabel"), "建物3");
    EXPECT_EQ(rowText(shop, 21, "TitleLabel"), "建物5");
    EXPECT_FALSE(row(shop, 24)->getLayout()->getChildByName("NewIconSprite")->isVisible());
    // 1 of 107 is 0.93 percent, so the rate is cut down to a whole number and not rounded to 1.
    EXPECT_EQ(labelText(pathOf(shop) + "/Content/Header/RateLabel"), "0") << "1 of 107";
}

class OwningTown : public TownMenus {
protected:
    void seedTown() override
    {
        // Keeps the town's first help page away, as in the base fixture.
        TownMenus::seedTown();
        UD::saveInt("item_i_1_number", 1);
        UD::saveInt("material_m_1_number", 3);
        UD::saveInt("material_m_2_number", 1);
        // The amounts and the made or got flags are separate keys, so both are seeded: selling the
        // last unit changes an amount, not the fact that the thing was once owned.
        UD::saveBool("made_item_i_1", true);
        UD::saveBool("got_material_m_1", true);
        UD::saveBool("got_material_m_2", true);
    }
};

// From the top: i_1, then m_1 and m_2. One of m_1's three, then i_1's last unit.
TEST_F(OwningTown, TheItemListSellsOneUnitATap)
{
    enterIsland();
    // The starting coins are not fixed by this fixture, so the later sums are relative to them.
    int start = coins();
    ASSERT_TRUE(tap(kTown + "Footer/ItemButton"));
    advance(0.1);
    auto* items = list("ItemLayer");
    ASSERT_NE(items, nullptr) << dumpTree();
    EXPECT_EQ(items->getLocalZOrder(), 5);
    EXPECT_EQ(music(), writablePath() + "resource/town/sound/bgm_item.mp3");
    closeHelp(items, false);
    // 3 * 100 / 18 is 16.67, shown without its fraction.
    EXPECT_EQ(labelText(pathOf(items) + "/Content/Header/RateLabel"), "16") << "3 of 18";
    EXPECT_EQ(rowText(items, 3, "TitleLabel"), "アイテム1");
    EXPECT_EQ(rowText(items, 2, "TitleLabel"), "素材1");
    EXPECT_EQ(rowText(items, 1, "TitleLabel"), "素材2");
    EXPECT_EQ(rowText(items, 2, "OwnNumberLabel"), "所持数3");
    EXPECT_EQ(rowText(items, 2, "PriceLabel"), "10G/1個");
    shot("1-items");

    ASSERT_TRUE(tapRowButton(items, 2));
    advance(0.1);
    // One tap sells one unit at the 10G the row shows, even though three are owned.
    EXPECT_EQ(coins(), start + 10);
    EXPECT_EQ(UD::loadInt("material_m_1_number"), 2);
    EXPECT_EQ(rowText(items, 2, "OwnNumberLabel"), "所持数2") << "the row stays";
    EXPECT_EQ(items->getRows().size(), 3u);
    EXPECT_EQ(labelText(kTown + "Header/CoinLabel"), std::to_string(start + 10) + "G");

    ASSERT_TRUE(tapRowButton(items, 3));
    advance(0.1);
    // 10 from the first sale and 50 for the item, both on top of the start.
    EXPECT_EQ(coins(), start + 60);
    EXPECT_EQ(UD::loadInt("item_i_1_number"), 0);
    ASSERT_EQ(items->getRows().size(), 2u) << "the last unit takes its row";
    // Counting from the bottom, the loss of the top row leaves the index of the rows below it as
    // it was: material 1 is still row 2.
    EXPECT_EQ(rowText(items, 2, "TitleLabel"), "素材1");
    // The table still returns a cell for index 3 after the list shrank to two rows, so it is the
    // layout's visibility that shows the row as empty.
    EXPECT_FALSE(row(items, 3)->getLayout()->isVisible()) << "the empty top row";
    shot("2-sold");

    closeList(items);
    advance(0.1);
    EXPECT_EQ(list("ItemLayer"), nullptr);
    ASSERT_TRUE(tap(kTown + "Footer/ItemButton"));
    advance(0.1);
    EXPECT_EQ(tryFind(pathOf(list("ItemLayer")) + "/HelpTownLayer[0]"), nullptr) << "help once";
}

class StoryTown : public TownMenus {
protected:
    // Missions 1 and 2 told and open, 3 told and cleared; 4 (after 1) not told yet.
    void seedTown() override
    {
        TownMenus::seedTown();
        // Mission 3 needs both keys, told here and cleared below. Mission 4 gets none, so it must
        // be absent from the three rows.
        for (int id : { 1, 2, 3 })
            UD::saveBool(("mission_" + std::to_string(id) + "_discover").c_str(), true);
        UD::saveBool("mission_3_clear", true);
    }
    static std::string frameOf(engine::Node* node)
    {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        // A node that is no sprite, or a sprite without a frame, gives a text that matches no
        // picture name.
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "<none>";
    }
};

// From the top: mission 2, mission 1 (open, last of the file first), then mission 3 (cleared).
// Mission 2 needs nothing: solved from the list, the popup and the list close and the town
// pays once.
TEST_F(StoryTown, TheStoryListOpensAMissionAndASolveClosesBoth)
{
    enterIsland();
    int start = coins();
    ASSERT_TRUE(tap(kTown + "Footer/StoryButton"));
    advance(0.1);
    auto* story = list("StoryLayer");
    ASSERT_NE(story, nullptr) << dumpTree();
    EXPECT_EQ(music(), writablePath() + "resource/town/sound/bgm_story.mp3");
    closeHelp(story, false);
    ASSERT_EQ(story->getRows().size(), 3u);
    EXPECT_EQ(rowText(story, 3, "TitleLabel"), "ミッション2");
    EXPECT_EQ(rowText(story, 2, "TitleLabel"), "ミッション1");
    EXPECT_EQ(rowText(story, 1, "TitleLabel"), "ミッション3");
    // 1 of 31 is 3.2 percent, cut to 3.
    EXPECT_EQ(labelText(pathOf(story) + "/Content/Header/RateLabel"), "3") << "1 of 31";
    auto* cleared = row(story, 1);
    EXPECT_TRUE(cleared->getLayout()->getChildByName("CleardSprite")->isVisible());
    // The button of a cleared mission exists but is hidden, so this looks at visibility and not at
    // null.
    EXPECT_FALSE(cleared->getActionButtion()->isVisible());
    EXPECT_FALSE(cleared->getLayout()->getChildByName("NewIconSprite")->isVisible());
    // The cleared mission shows the picture ending in _2, the open one below the picture ending in
    // _1.
    EXPECT_EQ(frameOf(cleared->getLayout()->getChildByName("CharaSprite")), "special_chara103_2.png");
    auto* open = row(story, 3);
    EXPECT_FALSE(open->getLayout()->getChildByName("CleardSprite")->isVisible());
    EXPECT_TRUE(open->getLayout()->getChildByName("NewIconSprite")->isVisible());
    EXPECT_EQ(frameOf(open->getLayout()->getChildByName("CharaSprite")), "special_chara102_1.png");
    shot("1-story");

    ASSERT_TRUE(tapRowButton(story, 3));
    advance(0.1);
    // The popup is a child of the list, so this path is good only while the list is open. After
    // the solve the popup is looked up by class name instead.
    const std::string popup = pathOf(story) + "/MissionLayer/Node[0]/";
    ASSERT_NE(tryFind(popup + "SolveButton"), nullptr) << dumpTree();
    // Opening the popup is enough to save this key; the mission has not been solved yet.
    EXPECT_TRUE(UD::loadBool("mission_2_check"));
    EXPECT_FALSE(tryFind(popup + "ItemSprite1")->isVisible()) << "nothing needed";
    EXPECT_TRUE(tryFind(popup + "CoinLabel")->isVisible());
    EXPECT_FALSE(tryFind(popup + "DiamondLabel")->isVisible()) << "no diamonds for mission 2";
    shot("2-mission-from-the-list");
    ASSERT_TRUE(tap(popup + "SolveButton"));
    advance(0.1);
    EXPECT_EQ(list("StoryLayer"), nullptr);
    EXPECT_TRUE(findAll("MissionLayer").empty());
    EXPECT_EQ(music(), writablePath() + "resource/town/sound/bgm_main.mp3");
    readSpeech();
    // The coins are compared only after the speech and four more seconds, so a late second payment
    // would be caught too.
    advance(4);
    auto mission = kesh::GameData::getInstance()->getMissionInfo(2);
    // The reward is read from the game data. Equality, not a minimum, is what rules out a double
    // payment.
    EXPECT_EQ(coins(), start + kesh::Row::getInt(mission, "reward_coin")) << "paid once";
    EXPECT_TRUE(UD::loadBool("mission_2_clear"));
}

class MixTown : public TownMenus {
protected:
    void seedTown() override
    {
        TownMenus::seedTown();
        // With no m_2 the grid has m_1, m_3 and m_4 in columns 1 to 3, and item 1 cannot be
        // guessed right. One each of m_3 and m_4 is enough for a single mix of item 3.
        UD::saveInt("material_m_1_number", 2);
        UD::saveInt("material_m_3_number", 1);
        UD::saveInt("material_m_4_number", 1);
    }
    MiddleLayer* openMix()
    {
        // EXPECT and not ASSERT, because an ASSERT cannot stand in a function that returns a
        // value. Callers check the pointer for null.
        EXPECT_TRUE(tap(kTown + "Footer/MixButton"));
        advance(0.1);
        return list("MixLayer");
    }
    std::string step(MiddleLayer* mix, const char* name) const { return pathOf(mix) + "/" + name + "/Node[0]/"; }
    // Picks the grid's column (1 to 4) of its only row.
    bool pick(MiddleLayer* mix, int column)
    {
        return tap(step(mix, "StepOne") + "TableView/ClippingNode[0]/Node[0]/FourColumnTableViewCell[0]/Node[0]/Node"
            + std::to_string(column) + "/MaterialButton");
    }
    // The cast is unchecked, so the node must exist and be a button.
    static std::string picture(engine::Node* node) { return static_cast<engine::ui::Button*>(node)->getNormalFile(); }
};

// Item 3 is m_3 and m_4 by method 4 (400 coins); item 1 is m_1 and m_2 by method 2 (200).
TEST_F(MixTown, ALockedRecipeIsGuessedRightThenWrongAndMixedAgainFromItsRow)
{
    enterIsland();
    setCoins(400);
    auto* mix = openMix();
    ASSERT_NE(mix, nullptr) << dumpTree();
    EXPECT_EQ(music(), writablePath() + "resource/town/sound/bgm_mix.mp3");
    closeHelp(mix, false);
    // Item 1 is at the top of eight rows, so an item's row is 9 minus its number: item 3 is row 6.
    ASSERT_EQ(mix->getRows().size(), 8u);
    EXPECT_EQ(rowText(mix, 8, "TitleLabel"), "????") << "item 1 at the top, locked";
    EXPECT_EQ(rowText(mix, 8, "PriceLabel"), "????");
    EXPECT_EQ(labelText(pathOf(mix) + "/Content/Header/RateLabel"), "0");
    shot("1-recipes");

    // Backing out of step one shows the list again.
    ASSERT_TRUE(tapRowButton(mix, 6));
    advance(0.1);
    ASSERT_NE(tryFind(pathOf(mix) + "/StepOne"), nullptr) << dumpTree();
    // The list is hidden under the step and not removed, which is why backing out can show it
    // again.
    EXPECT_FALSE(tryFind(pathOf(mix) + "/Content")->isVisible());
    ASSERT_TRUE(tap(step(mix, "StepOne") + "BackButton"));
    advance(0.1);
    EXPECT_EQ(tryFind(pathOf(mix) + "/StepOne"), nullptr);
    EXPECT_TRUE(tryFind(pathOf(mix) + "/Content")->isVisible());

    // Materials m_1 (2), m_3 and m_4 in the grid; m_3 and m_4 picked, m_4 once only.
    ASSERT_TRUE(tapRowButton(mix, 6));
    advance(0.1);
    // Column 3 is m_4 and column 2 is m_3, and the places fill in the order of the taps. The third
    // tap asks for a second m_4 where one is owned, so the last place stays empty.
    ASSERT_TRUE(pick(mix, 3));
    ASSERT_TRUE(pick(mix, 2));
    ASSERT_TRUE(pick(mix, 3));
    auto* one = static_cast<MixStepOneLayer*>(tryFind(pathOf(mix) + "/StepOne"));
    EXPECT_EQ(one->getSelectedMaterials(), (std::vector<std::string> { "m_4", "m_3", "" })) << "no second m_4";
    shot("2-step-one");
    ASSERT_TRUE(tap(step(mix, "StepOne") + "NextStepButton"));
    advance(0.1);
    ASSERT_NE(tryFind(pathOf(mix) + "/StepTwo"), nullptr);
    // Step one is only hidden here, so the pointer stays good and its chosen materials survive the
    // way back from step two.
    EXPECT_FALSE(one->isVisible());
    // Backing out of step two shows step one with its places.
    ASSERT_TRUE(tap(step(mix, "StepTwo") + "BackButton"));
    advance(0.1);
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(one->getSelectedMaterials(), (std::vector<std::string> { "m_4", "m_3", "" }));
    ASSERT_TRUE(tap(step(mix, "StepOne") + "NextStepButton"));
    advance(0.1);
    // Pressed before a method is chosen: nothing is mixed, a log line is left and step two stays
    // open for the choice that follows.
    ASSERT_TRUE(tap(step(mix, "StepTwo") + "NextStepButton"));
    advance(0.1);
    EXPECT_TRUE(logContains("no method was selected."));
    ASSERT_TRUE(tap(step(mix, "StepTwo") + "MethodButton4"));
    EXPECT_EQ(picture(tryFind(step(mix, "StepTwo") + "MethodButton4")), "btn_mix_select4_selected.png");
    shot("3-step-two");
    // Twice at once: one mix.
    ASSERT_TRUE(tap(step(mix, "StepTwo") + "NextStepButton"));
    // No time passes between the two taps, so the second arrives before the first mix has ended. A
    // single result screen and a single new item show that it did nothing.
    ASSERT_TRUE(tap(step(mix, "StepTwo") + "NextStepButton"));
    advance(1.5);
    // Both steps have gone with the mix, so the pointer to step one must not be used from here on.
    EXPECT_EQ(tryFind(pathOf(mix) + "/StepTwo"), nullptr);
    EXPECT_EQ(tryFind(pathOf(mix) + "/StepOne"), nullptr);
    ASSERT_EQ(findAll("MixSuccessLayer").size(), 1u) << dumpTree();
    EXPECT_EQ(coins(), 0) << "exactly the method's price";
    EXPECT_EQ(UD::loadInt("material_m_3_number"), 0);
    EXPECT_EQ(UD::loadInt("material_m_4_number"), 0);
    EXPECT_EQ(UD::loadInt("item_i_3_number"), 1);
    EXPECT_TRUE(UD::loadBool("made_item_i_3"));
    auto* success = findAll("MixSuccessLayer").front();
    EXPECT_EQ(labelText(pathOf(success) + "/Node[0]/TitleLabel"), "アイテム3ABCDEFGH");
    shot("4-success");
    ASSERT_TRUE(tap(pathOf(success) + "/CloseMenu/CloseButton"));
    advance(0.1);
    EXPECT_TRUE(tryFind(pathOf(mix) + "/Content")->isVisible());
    EXPECT_EQ(rowText(mix, 6, "TitleLabel"), "アイテム3ABCDEFGH");
    EXPECT_EQ(rowText(mix, 6, "PriceLabel"), "400G");
    // 12.5 percent, cut to 12.
    EXPECT_EQ(labelText(pathOf(mix) + "/Content/Header/RateLabel"), "12") << "1 of 8";
    EXPECT_EQ(labelText(kTown + "Header/CoinLabel"), "0G");

    // A wrong guess for item 1 (m_1 alone, method 1): the price and the ingredient go.
    setCoins(500);
    ASSERT_TRUE(tapRowButton(mix, 8));
    advance(0.1);
    // Column 1 is m_1. Item 1 also needs m_2, so this choice is wrong whatever the method.
    ASSERT_TRUE(pick(mix, 1));
    ASSERT_TRUE(tap(step(mix, "StepOne") + "NextStepButton"));
    advance(0.1);
    ASSERT_TRUE(tap(step(mix, "StepTwo") + "MethodButton1"));
    ASSERT_TRUE(tap(step(mix, "StepTwo") + "NextStepButton"));
    advance(1.5);
    ASSERT_EQ(findAll("MixFailureLayer").size(), 1u) << dumpTree();
    // A failed mix costs as much as a good one: 500 less 100 for method 1, and one of the two m_1.
    // Only the made flag stays unset.
    EXPECT_EQ(coins(), 400);
    EXPECT_EQ(UD::loadInt("material_m_1_number"), 1);
    EXPECT_FALSE(UD::loadBool("made_item_i_1"));
    advance(2.0);
    shot("5-failure");
    ASSERT_TRUE(tap(pathOf(findAll("MixFailureLayer").front()) + "/CloseMenu/CloseButton"));
    advance(0.1);

    // Item 3 again from its row: nothing while an ingredient is missing, then a mix at once.
    auto* made = row(mix, 6);
    // The first mix used up the single m_3 and m_4, so the row shows the picture for a recipe that
    // cannot be mixed now.
    EXPECT_EQ(made->getActionButtion()->getNormalFile(), "btn_mix_no.png");
    ASSERT_TRUE(tapRowButton(mix, 6));
    advance(0.1);
    EXPECT_TRUE(findAll("MixSuccessLayer").empty());
    EXPECT_TRUE(findAll("MixFailureLayer").empty());
    EXPECT_EQ(coins(), 400);
    UD::saveInt("material_m_3_number", 1);
    UD::saveInt("material_m_4_number", 1);
    // The amounts were written straight to the save, past the list, so the cells are built again
    // to read them. The row is fetched anew afterwards instead of using the earlier cell.
    mix->getTableView()->reloadData();
    EXPECT_EQ(row(mix, 6)->getActionButtion()->getNormalFile(), "btn_mix.png");
    ASSERT_TRUE(tapRowButton(mix, 6));
    // A known recipe skips both steps, so the result is there after a tenth of a second, without
    // the 1.5 the guesses were given.
    advance(0.1);
    ASSERT_EQ(findAll("MixSuccessLayer").size(), 1u);
    // The row's own price of 400 was charged, the whole of what was left after the wrong guess.
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(UD::loadInt("item_i_3_number"), 2);
}

// Every list's close button stands below its rows: none passes under it, and the shop's
// fourth row shows its price where the list opens.
TEST_F(TownMenus, NoListRowLiesUnderItsCloseButton)
{
    enterIsland();
    struct Case {
        const char* button;
        const char* screen;
        bool turnsHelpPage;
    };
    const Case cases[] = { { "ShopButton", "ShopTownLayer", true }, { "ItemButton", "ItemLayer", false },
        { "StoryButton", "StoryLayer", false }, { "MixButton", "MixLayer", false } };
    for (const auto& c : cases) {
        // Names the screen in any failure of this turn of the loop, since the four share the same
        // checks.
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(tap(kTown + "Footer/" + c.button));
        advance(0.1);
        auto* screen = list(c.screen);
        ASSERT_NE(screen, nullptr) << dumpTree();
        closeHelp(screen, c.turnsHelpPage);
        auto* close = tryFind(pathOf(screen) + "/Content/CloseMenu/CloseButton");
        auto* table = screen->getTableView();
        auto closeBox = worldBox(close, close->getContentSize());
        // The view size is the window that the rows scroll in. The content size would cover rows
        // outside it.
        auto tableBox = worldBox(table, table->getViewSize());
        // Heights grow upwards, so the button's top edge has to be at or below the window's bottom
        // edge. Touching is allowed.
        EXPECT_LE(closeBox.getMaxY(), tableBox.getMinY())
            << "close button up to " << closeBox.getMaxY() << ", rows from " << tableBox.getMinY();
        if (std::string(c.screen) == "ShopTownLayer") {
            // A new save has 25 shop rows, so the fourth from the top is row 22.
            auto* price = tryFind(pathOf(row(screen, 22)->getLayout()) + "/PriceLabel");
            ASSERT_NE(price, nullptr);
            auto priceBox = worldBox(price, price->getContentSize());
            EXPECT_GE(priceBox.getMinY(), tableBox.getMinY()) << "the price of row 4 is in the list";
            EXPECT_FALSE(priceBox.intersectsRect(closeBox)) << "and not under the close button";
            shot("shop-row-4");
        }
        // Closed before the next turn, which starts with a tap on the footer.
        closeList(screen);
        advance(0.1);
    }
}

class HelpTown : public TownMenus {
protected:
    // Deliberately leaves out the base fixture's key, so the town's own first help page appears
    // and can be checked.
    void seedTown() override { }
    // The one visible text of the help page's layout that names a picture.
    void expectWords(const std::string& help, const std::string& page, std::set<std::string>& seen)
    {
        auto* layout = tryFind(help + "/Node[0]");
        ASSERT_NE(layout, nullptr) << dumpTree();
        std::vector<std::string> shown;
        // Gathers all visible texts, not just the expected one, so a page that shows two texts at
        // once, or none, fails the comparison below.
        for (auto* child : layout->getChildren())
            if (child->getName().rfind("HelpText", 0) == 0 && child->isVisible())
                shown.push_back(child->getName());
        ASSERT_EQ(shown, std::vector<std::string> { "HelpText" + page });
        std::string words = labelText(help + "/Node[0]/HelpText" + page);
        // Counts bytes, not characters: in UTF-8 a kana or kanji takes three, so seven of them are
        // enough.
        EXPECT_GE(words.size(), 20u) << page;
        // The set is shared by all six pages of the test; insert reports false when the same words
        // were already there.
        EXPECT_TRUE(seen.insert(words).second) << "page " << page << " repeats another page's words";
        auto* picture = layout->getChildByName("HelpSprite");
        auto* text = layout->getChildByName("HelpText" + page);
        // Compares the middle of the text with the picture's box, so a text may reach past the
        // edge but not be centred outside it.
        EXPECT_TRUE(worldBox(picture, picture->getContentSize()).containsPoint(centreOf(text))) << "on its picture";
    }
};

// Every help page of the town shows words over its picture: the town's first, the shop's two,
// the items', the mixing's and the story's.
TEST_F(HelpTown, EveryHelpPageCarriesItsWords)
{
    enterIsland();
    std::set<std::string> seen;
    expectWords(kTown + "HelpTown", "1", seen);
    shot("1-town");
    ASSERT_TRUE(tap(kTown + "Footer/ShopButton"));
    advance(0.1);
    auto* shop = list("ShopTownLayer");
    ASSERT_NE(shop, nullptr);
    expectWords(pathOf(shop) + "/HelpTownLayer[0]", "2_1", seen);
    shot("2-shop");
    // The page is turned by hand here so that the second one can be read before closing. That is
    // why closeHelp is told not to turn.
    tapAt(320, 568);
    expectWords(pathOf(shop) + "/HelpTownLayer[0]", "2_2", seen);
    shot("3-shop-turned");
    closeHelp(shop, false);
    closeList(shop);
    advance(0.1);
    struct Page {
        const char* button;
        const char* screen;
        const char* page;
    };
    const Page pages[] = { { "ItemButton", "ItemLayer", "3" }, { "MixButton", "MixLayer", "4" },
        { "StoryButton", "StoryLayer", "5" } };
    // These three lists have a single help page each, and its number is the ending of the text's
    // name: 3 gives HelpText3.
    for (const auto& [button, className, page] : pages) {
        ASSERT_TRUE(tap(kTown + "Footer/" + button));
        advance(0.1);
        auto found = findAll(className);
        ASSERT_FALSE(found.empty()) << dumpTree();
        auto* screen = dynamic_cast<MiddleLayer*>(found.front());
        expectWords(pathOf(screen) + "/HelpTownLayer[0]", page, seen);
        shot(std::string("4-help-") + page);
        closeHelp(screen, false);
        closeList(screen);
        advance(0.1);
    }
}

} // namespace
