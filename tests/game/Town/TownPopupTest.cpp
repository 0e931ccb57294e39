// The town's popups over the sample layouts: every name the code looks up, the alert, the
// help pages, the rank-up banner, the detail's countdown and what a level-up needs.
#include "TownStageFixture.h"

#include "Town/AlertLayer.h"
#include "Town/BuildingDetailLayer.h"
#include "Town/BuildingSprite.h"
#include "Town/Common/GameData.h"
#include "Town/Common/UserData.h"
#include "Town/HelpTownLayer.h"
#include "Town/LevelUpLayer.h"
#include "Town/RankUpLayer.h"
#include "Town/ReviewLayer.h"
#include "WXSqlite.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

namespace {

// Runs the town's popups on a stage with the sample layouts and save, mostly by sending touches
// through the real event dispatcher and then looking at the labels, the visible parts and the
// save. Popups are found by their layout child, and a closed one is recognised by the scene being
// left with one child, the camera. The first test checks the names and kinds of the parts which
// the later ones look up. Some tests call a popup's methods directly, where the result matters and
// not the button.
class TownPopups : public TownStageFixture {
protected:
    void SetUp() override
    {
        TownStageFixture::SetUp();
        useSampleTown();
        startStage();
    }
    void touch(engine::Touch::Phase phase, const engine::Vec2& at)
    {
        // Goes through the dispatcher and not to a node, so a popup lying above can take the touch
        // first.
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 3, at, mScene);
    }
    // Touches the node's centre, converted from its own coordinates to the world's. No frame runs
    // between BEGAN and ENDED, so whatever is seen right after a tap happened within the touch
    // itself.
    void tap(engine::Node* node)
    {
        const auto& size = node->getContentSize();
        auto at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        touch(engine::Touch::Phase::BEGAN, at);
        touch(engine::Touch::Phase::ENDED, at);
    }
    // Recognises the layout root as the child that has a CloseButton directly under it. Returns
    // null if there is none, and callers use the result unchecked.
    static engine::Node* layoutOf(engine::Node* popup)
    {
        for (auto* child : popup->getChildren())
            if (child->getChildByName("CloseButton"))
                return child;
        return nullptr;
    }
    static std::string labelOf(engine::Node* layout, const std::string& name)
    {
        auto* label = dynamic_cast<engine::Label*>(layout->getChildByName(name));
        return label ? label->getString() : "<none>";
    }
};

TEST_F(TownPopups, EverySampleLayoutHasThePartsTheTownLooksUp)
{
    using Names = std::vector<std::string>;
    // The order matters: the loop below adds names to entry 7, which is LevelUpLayer. A layout
    // inserted before it must move that index.
    std::vector<std::pair<std::string, Names>> layouts = {
        { "HeaderLayer",
            { "RankLabel", "CatNumberLabel", "NextLevelCatNumberLabel", "CoinLabel", "WoodLabel",
                "HeaderCoinBGSprite" } },
        { "FooterLayer", { "StoryButton", "ItemButton", "MixButton", "ShopButton", "NewIconSprite" } },
        { "BackToLayer", { "GoouttownButton", "DiamondLabel" } },
        { "AlertLayer", { "MessageLabel", "CloseButton" } },
        { "RankUpLayer", { "RankUpSprite", "CloseButton" } },
        { "HelpLayer", { "HelpSprite", "BlackSprite", "FingerSprite", "CloseButton", "NextButton" } },
        { "BuildingDetailPopLayer",
            { "BuildingSprite", "NameLabel", "LevelLabel", "PlusCatLabel", "CoinLabel", "TimeLabel", "CloseButton",
                "LevelUpButton" } },
        { "LevelUpLayer",
            { "BuildingSprite", "TitleLabel", "BeforeLevelLabel", "AfterLevelLabel", "PlusCatLabel", "GetCoinLabel",
                "CoinLabel", "WoodLabel", "LevelUpButton", "CloseButton" } },
        { "ReviewLayer", { "PopSprite", "YesButton", "NoButton", "CloseButton" } },
    };
    for (int d = 1; d <= 4; ++d) {
        // Adds twelve names, from ItemSprite1 to ItemOwnNumberLabel4. The longest has 20
        // characters, well within the buffer.
        for (const char* part : { "ItemSprite%d", "ItemNeedNumberLabel%d", "ItemOwnNumberLabel%d" }) {
            char name[64];
            std::snprintf(name, sizeof name, part, d);
            layouts[7].second.push_back(name);
        }
    }
    for (const auto& [file, names] : layouts) {
        engine::Node* root = engine::ui::LayoutReader::createNode("csb/" + file + ".csb");
        ASSERT_NE(root, nullptr) << file;
        EXPECT_GT(root->getContentSize().width, 0) << file;
        for (const auto& name : names) {
            auto* node = root->getChildByName(name);
            ASSERT_NE(node, nullptr) << file << " " << name;
            // The name decides the expected type, with Label tested first, then Button, and
            // everything else taken as a sprite. HeaderCoinBGSprite, for example, must be a
            // Sprite.
            bool kindMatches = name.find("Label") != std::string::npos
                ? dynamic_cast<engine::ui::Text*>(node) != nullptr
                : name.find("Button") != std::string::npos ? dynamic_cast<engine::ui::Button*>(node) != nullptr
                                                           : dynamic_cast<engine::Sprite*>(node) != nullptr;
            EXPECT_TRUE(kindMatches) << file << " " << name;
            EXPECT_GT(node->getContentSize().width, 0) << file << " " << name << " has its picture";
        }
    }
    EXPECT_NE(engine::ui::LayoutReader::createTimeline("csb/RankUpLayer.csb"), nullptr);
    EXPECT_NE(engine::ui::LayoutReader::createTimeline("csb/HelpLayer.csb"), nullptr);
}

TEST_F(TownPopups, AnAlertCallsItsCallbackOnceBeforeItGoes)
{
    auto* alert = AlertLayer::create();
    ASSERT_NE(alert, nullptr);
    mScene->addChild(alert);
    int calls = 0;
    bool stillThere = false;
    // The callback looks at the alert's parent while it runs, which shows that the alert is still
    // in the scene at that moment. The locals it captures by reference outlive the tap.
    alert->showAlert("一行目\n二行目", [&] {
        ++calls;
        stillThere = alert->getParent() == mScene;
    });
    auto* layout = layoutOf(alert);
    auto* message = dynamic_cast<engine::Label*>(layout->getChildByName("MessageLabel"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(message->getLineHeight(), 42);
    EXPECT_EQ(message->getOutlineSize(), 3);
    tap(layout->getChildByName("CloseButton"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(stillThere);
    // The callback has already run within the tap; the alert is expected to be gone after one more
    // frame.
    frames(1);
    EXPECT_EQ(mScene->getChildrenCount(), 1u) << "only the camera is left";
}

TEST_F(TownPopups, APopupTakenOutAndPutBackStillBlocksTouches)
{
    // A plain button under the banner shows whether touches get through: it counts a press only
    // when ENDED reaches it.
    auto* below = engine::ui::Button::create(writable() + "resource/town/res/btn_close.png");
    int pressed = 0;
    below->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType t) {
        if (t == engine::ui::Widget::TouchEventType::ENDED)
            ++pressed;
    });
    below->setPosition(320, 900);
    mScene->addChild(below);
    // The extra reference keeps the banner alive while it is out of the scene. Without it the
    // removal could release the last one, and adding it again would use a dead object.
    engine::RefPtr<RankUpLayer> banner(RankUpLayer::create());
    mScene->addChild(banner.get(), 1);
    tap(below);
    EXPECT_EQ(pressed, 0);
    // Removed without cleanup because the same banner goes back in below. The count then goes from
    // 0 to 1 while it is away and stays at 1 after its return.
    banner->removeFromParentAndCleanup(false);
    tap(below);
    EXPECT_EQ(pressed, 1);
    mScene->addChild(banner.get(), 1);
    tap(below);
    EXPECT_EQ(pressed, 1) << "blocks again once it is back";
}

TEST_F(TownPopups, TheReviewPromptIsAskedNoMoreOnceAnswered)
{
    auto* save = kesh::UserData::getInstance();
    for (const char* button : { "CloseButton", "NoButton", "YesButton" }) {
        // Reset on each pass, since the answer of the pass before may have left -1. Closing keeps
        // the 2, while both No and Yes store -1, so refusing also ends the asking.
        save->setShowedReviewPopTimes(2);
        auto* prompt = ReviewLayer::create();
        ASSERT_NE(prompt, nullptr);
        mScene->addChild(prompt);
        tap(layoutOf(prompt)->getChildByName(button));
        // Checked without running a frame: the prompt leaves within the tap.
        EXPECT_EQ(mScene->getChildrenCount(), 1u) << button << " closes it";
        EXPECT_EQ(save->getShowedReviewPopTimes(), std::string(button) == "CloseButton" ? 2 : -1) << button;
    }
}

TEST_F(TownPopups, TheRankUpBannerClosesOnlyAfterItsAnimation)
{
    auto* banner = RankUpLayer::create();
    mScene->addChild(banner);
    auto* close = layoutOf(banner)->getChildByName("CloseButton");
    EXPECT_FALSE(close->isVisible());
    tap(close);
    EXPECT_EQ(banner->getParent(), mScene) << "a hidden button takes no touch";
    // 45 frames of 1/60 s are 0.75 s, by which time the animation must have ended and shown the
    // button.
    frames(45);
    EXPECT_TRUE(close->isVisible());
    tap(close);
    EXPECT_EQ(mScene->getChildrenCount(), 1u);
}

TEST_F(TownPopups, HelpPagesShowTheirPictureOnce)
{
    auto* first = HelpTownLayer::create();
    first->showHelpTown("1");
    mScene->addChild(first);
    auto* layout = layoutOf(first);
    EXPECT_FALSE(layout->getChildByName("BlackSprite")->isVisible());
    EXPECT_FALSE(layout->getChildByName("CloseButton")->isVisible());
    auto* finger = layout->getChildByName("FingerSprite");
    EXPECT_TRUE(finger->isVisible());
    // 100 frames are about 1.7 s. One action still running means that the movement repeats and
    // that no further ones pile up.
    frames(100);
    EXPECT_EQ(finger->getNumberOfRunningActions(), 1u) << "the finger keeps moving";
    // Taken out before the next page, so that its touches do not meet this one and the final count
    // of children holds.
    first->removeFromParent();

    auto* shop = HelpTownLayer::create();
    shop->showHelpTown("2_1");
    mScene->addChild(shop);
    layout = layoutOf(shop);
    auto* picture = static_cast<engine::Sprite*>(layout->getChildByName("HelpSprite"));
    EXPECT_EQ(picture->getDumpDetail().find("help2_1.png") != std::string::npos, true) << picture->getDumpDetail();
    EXPECT_FALSE(layout->getChildByName("CloseButton")->isVisible());
    EXPECT_TRUE(layout->getChildByName("NextButton")->isVisible());
    EXPECT_EQ(layout->getChildByName("NextButton")->getNumberOfRunningActions(), 1u) << "blinks";
    // A touch near the corner, not aimed at the next button, turns the page too. The picture
    // changes from help2_1 to help2_2, and the close button replaces the next button on this last
    // page.
    touch(engine::Touch::Phase::BEGAN, engine::Vec2(20, 20));
    touch(engine::Touch::Phase::ENDED, engine::Vec2(20, 20));
    EXPECT_NE(picture->getDumpDetail().find("help2_2.png"), std::string::npos);
    EXPECT_TRUE(layout->getChildByName("CloseButton")->isVisible());
    EXPECT_FALSE(layout->getChildByName("NextButton")->isVisible());
    tap(layout->getChildByName("CloseButton"));
    EXPECT_EQ(mScene->getChildrenCount(), 1u);

    // Not added to the scene: showHelpTown alone sets which parts are visible.
    auto* items = HelpTownLayer::create();
    items->showHelpTown("3");
    layout = layoutOf(items);
    EXPECT_TRUE(layout->getChildByName("BlackSprite")->isVisible());
    EXPECT_TRUE(layout->getChildByName("CloseButton")->isVisible());
    EXPECT_FALSE(layout->getChildByName("FingerSprite")->isVisible());
}

TEST_F(TownPopups, TheDetailCountsDownInMinutesAndSeconds)
{
    kesh::UserData::getInstance()->setBoughtBuilding(1);
    auto* building = BuildingSprite::create(1);
    building->setLevel(1);
    building->setName("あいうえおか");
    mScene->addChild(building);
    auto* detail = BuildingDetailLayer::create();
    // The building is set before the popup enters the scene, and the building itself is already
    // there.
    detail->setBuilding(building);
    mScene->addChild(detail);
    auto* layout = layoutOf(detail);
    // 125 seconds are 2 minutes and 5 seconds. Minutes do not roll over into hours, so 3600 shows
    // as 60:00, and time below zero shows as 00:00.
    const std::pair<int, const char*> cases[]
        = { { 125, "あと02:05" }, { 5, "あと00:05" }, { 3600, "あと60:00" }, { 0, "あと00:00" }, { -40, "あと00:00" } };
    for (auto [left, shown] : cases) {
        // Called directly with the seconds left, so no clock takes part.
        detail->onStep(left);
        EXPECT_EQ(labelOf(layout, "TimeLabel"), shown) << left;
    }
    auto* name = static_cast<engine::Label*>(layout->getChildByName("NameLabel"));
    EXPECT_EQ(name->getString(), "あいうえおか");
    EXPECT_FLOAT_EQ(name->getFontSize(), 36) << "18 bytes fit at 36 points";
    // Once closed, the building's steps reach no popup.
    detail->close();
    // No expectation follows: the step at time 0 only has to run without reaching the closed
    // popup.
    building->setCurrentTime(0);
    building->step(1);
}

TEST_F(TownPopups, ALevelNeedsItsMaterialThenItsItem)
{
    using engine::Value;
    using engine::ValueMap;
    // Builds the part of a level's row that names its needs: one material and one item, each with
    // its number.
    auto need = [](const std::string& material, int m, const std::string& item, int i) {
        return ValueMap { { "material_id", Value(material) }, { "material_number", Value(m) },
            { "item_id", Value(item) }, { "item_number", Value(i) } };
    };
    // Joins the needs in their order, each followed by a space, so the comparison also checks that
    // the material comes before the item.
    auto ids = [](const engine::ValueVector& needs) {
        std::string out;
        for (const auto& n : needs)
            out += n.asValueMap().at("id").asString() + "x" + std::to_string(n.asValueMap().at("num").asInt()) + " ";
        return out;
    };
    EXPECT_EQ(ids(LevelUpLayer::getNeedItems(need("m_1", 2, "i_3", 1))), "m_1x2 i_3x1 ");
    EXPECT_EQ(ids(LevelUpLayer::getNeedItems(need("m_1", 2, "", 0))), "m_1x2 ");
    EXPECT_EQ(ids(LevelUpLayer::getNeedItems(need("", 2, "i_3", 0))), "") << "no id, or a number of 0, needs nothing";
    // A negative number counts as no need, just like 0, and the item after it is still listed.
    EXPECT_EQ(ids(LevelUpLayer::getNeedItems(need("m_1", -1, "i_3", 4))), "i_3x4 ");
}

TEST_F(TownPopups, ALevelUpShortOfAnythingSpendsNothing)
{
    auto* save = kesh::UserData::getInstance();
    // Once bought, the building is at level 1, so the row for level 2 holds the cost of the step
    // under test.
    save->setBoughtBuilding(49);
    auto next = kesh::GameData::getInstance()->getBuildingInfo(49, 2);
    // The costs are read from the sample data, so the cases follow them if the data changes.
    int price = next.at("price").asInt();
    int wood = next.at("need_wood").asInt();
    std::string material = next.at("material_id").asString();
    int materials = next.at("material_number").asInt();
    struct Stock {
        int coins, wood, materials;
        bool passes;
    };
    // Each failing case is short by one of a single thing and has exactly enough of the others.
    // The passing case has some to spare, so 5 coins, 1 wood and 2 materials must remain. It has
    // to come last, because it raises the building to level 2 and every pass expects Lv.1 at
    // first.
    const Stock cases[] = { { price, wood - 1, materials, false }, { price, wood, materials - 1, false },
        { price - 1, wood, materials, false }, { price + 5, wood + 1, materials + 2, true } };
    for (const auto& c : cases) {
        ASSERT_TRUE(
            WXSqlite::getInstance()->updateData("user_parameter", "coin = " + std::to_string(c.coins), "id = 1"));
        save->setWood(c.wood);
        save->setNumberForMaterial(material, c.materials);
        // A new popup for each case, created after the stock is stored, so its labels show the
        // counts of this case.
        auto* popup = LevelUpLayer::create();
        mScene->addChild(popup);
        popup->showDetail(49, nullptr);
        auto* layout = layoutOf(popup);
        EXPECT_EQ(labelOf(layout, "BeforeLevelLabel"), "Lv.1");
        EXPECT_EQ(labelOf(layout, "ItemNeedNumberLabel1"), std::to_string(materials) + "個");
        EXPECT_EQ(labelOf(layout, "ItemOwnNumberLabel1"), "(所持" + std::to_string(c.materials) + "個)");
        EXPECT_FALSE(layout->getChildByName("ItemSprite2")->isVisible());
        EXPECT_EQ(popup->levelUp(), c.passes) << c.coins << " " << c.wood << " " << c.materials;
        // Used as a factor below: with 0 the level and stock must be unchanged, with 1 the level
        // rises by one and the full cost is gone.
        int spent = c.passes ? 1 : 0;
        EXPECT_EQ(save->getLevelForBuilding(49), 1 + spent);
        EXPECT_EQ(save->getCoin(), c.coins - spent * price);
        EXPECT_EQ(save->getWood(), c.wood - spent * wood);
        EXPECT_EQ(save->getNumberOfMaterial(material), c.materials - spent * materials);
        popup->removeFromParent();
    }
}

} // namespace
