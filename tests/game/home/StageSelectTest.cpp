// The stage select: both lists' rows, marks and drop icons, the choice into the battle, the
// special stages' marquee in simulated time and the footer's tabs.
#include "game/home/HomeScenario.h"

#include "home/Stage.h"

#include "engine/scene/Label.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UiScrollView.h"

#include <cmath>

using engine::ui::Button;
using engine::ui::ListView;
using engine::ui::UiScrollView;

namespace {

// Opens the stage select for one kind of list, 1 for normal and 2 for special, and checks its
// rows, its marquee and the ways out of it. The normal list follows the stages reached in the
// database, newest first, so reach() must run before open(); the special one follows its table and
// leaves closed stages out. A tap on a row stores stage and kind in user_parameter and leads to
// the battle. Rows are addressed by their position in the list, which is not the stage id.
class StageSelect : public HomeScenario {
protected:
    // Stage::createScene() takes no argument and goes by mStageType, so the kind is set before the
    // scene is built.
    void open(int type)
    {
        Common::getInstance()->mStageType = type;
        show([] { return Stage::createScene(); });
    }
    ListView* list() const { return dynamic_cast<ListView*>(find("Stage[0]/#106")); }
    engine::Node* row(std::size_t i) const { return list()->getItem(i); }
    std::string pathOf(const engine::Node* node) const { return engine::NodePath::pathOf(getRunningScene(), node); }
    // The path is built from the live node at each call, so it fits the scene running now.
    std::string rowPath(std::size_t i, const std::string& child) const { return pathOf(row(i)) + "/" + child; }
    // The colour the drop icon's picture is drawn in.
    engine::Color3B dropTint(std::size_t i, int k) const
    {
        auto* button = dynamic_cast<Button*>(row(i)->getChildByName("drop" + std::to_string(k)));
        // A drop without a button gives (1, 2, 3), which equals neither white for owned nor black
        // for missing, so a comparison with either fails.
        return button ? button->getRendererNormal()->getDisplayedColor() : engine::Color3B(1, 2, 3);
    }
    // A missing node gives a text without a file name, so the search for a picture in it fails the
    // check instead of following a null pointer.
    static std::string picture(engine::Node* node) { return node ? node->getDumpDetail() : "(none)"; }
    std::string dropPicture(std::size_t i, int k) const
    {
        return picture(row(i)->getChildByName("drop" + std::to_string(k)));
    }
    // A press on the row's own picture, right of its name, as a player taps a row.
    void tapRow(std::size_t i)
    {
        const engine::Size size = row(i)->getContentSize();
        // On a row 600 wide and 100 high this is the point (390, 50).
        const engine::Vec2 at = row(i)->convertToWorldSpace(engine::Vec2(size.width * 0.65f, size.height * 0.5f));
        tapAt(at.x, at.y);
    }
    // Stage 1 is in the list without being inserted, so reach({2}) makes two rows: stage 2 at
    // position 0 and stage 1 at position 1.
    static void reach(std::initializer_list<int> ids)
    {
        for (int id : ids)
            ASSERT_TRUE(WXSqlite::getInstance()->insertData("stage_normal", "id, progress", std::to_string(id) + ", 0"));
    }
};

TEST_F(StageSelect, NormalListNewestFirstWithItsMarksAndDrops)
{
    reach({3, 2}); // inserted out of order: the list goes by id
    WXSqlite::getInstance()->insertData("item", "id, level", "6, 1");
    hosttest::callHost<void>("clearReceived", "()V");
    open(1);
    ASSERT_EQ(list()->getItems().size(), 3u);
    EXPECT_EQ(labelText(rowPath(0, "name")), "しずかな森");
    EXPECT_EQ(labelText(rowPath(0, "stageNumber")), "STAGE 3");
    EXPECT_EQ(labelText(rowPath(2, "name")), "はじまりの草原");
    EXPECT_NE(picture(row(0)->getChildByName("stageIcon")).find("icon_stagernew.png"), std::string::npos);
    EXPECT_NE(picture(row(1)->getChildByName("stageIcon")).find("icon_stagerclear.png"), std::string::npos);
    // Stage 3 drops item 6 (owned), stage 2 item 1 (not owned, drawn black).
    EXPECT_NE(dropPicture(0, 0).find("item_6.png"), std::string::npos);
    EXPECT_EQ(row(0)->getChildByName("drop1"), nullptr);
    EXPECT_EQ(dropTint(0, 0), engine::Color3B(255, 255, 255));
    EXPECT_NE(dropPicture(1, 0).find("item_1.png"), std::string::npos);
    EXPECT_EQ(dropTint(1, 0), engine::Color3B(0, 0, 0));
    EXPECT_EQ(labelText(rowPath(1, "drop0/itemId")), "1");
    EXPECT_EQ(row(2)->getChildByName("drop0"), nullptr) << "nothing drops in stage 1";
    EXPECT_EQ(labelText("Stage[0]/headerBG/title"), "ステージ選択");
    EXPECT_TRUE(hostHeard("doFunctionWithArg|GAIScreen|/stage/|||"));
    shot("normal");
}

TEST_F(StageSelect, TheLastStageReachedShowsTheClearedMarkToo)
{
    // With stage 1 these make ten rows. Row 0 is stage 10, the newest, yet it has the cleared
    // mark, where stage 3 had the new mark in the list of three.
    reach({2, 3, 4, 5, 6, 7, 8, 9, 10});
    open(1);
    EXPECT_NE(picture(row(0)->getChildByName("stageIcon")).find("icon_stagerclear.png"), std::string::npos);
}

TEST_F(StageSelect, ARowStoresItsStageAndOpensTheBattle)
{
    reach({2});
    open(1);
    tapRow(1);
    // Row 1 of two is stage 1. The choice is in the database right after the tap, before the wait
    // for the battle scene.
    EXPECT_EQ(value("stage_id", "user_parameter", "id = 1"), 1);
    EXPECT_EQ(value("stage_type", "user_parameter", "id = 1"), 1);
    ASSERT_TRUE(waitForScene("Fight", 2));
    EXPECT_EQ(Common::getInstance()->mStageID, 1);
}

// The row's button by its path, as a script or a test presses it: its own name label drawn
// over its centre takes no touches, so the press goes through to the button.
TEST_F(StageSelect, TheRowsButtonIsPressedThroughItsNameLabel)
{
    reach({ 2 });
    open(1);
    std::string why;
    EXPECT_TRUE(isPressable(rowPath(1, "rowButton"), &why)) << why;
    ASSERT_TRUE(tap(rowPath(1, "rowButton")));
    EXPECT_EQ(value("stage_id", "user_parameter", "id = 1"), 1);
    ASSERT_TRUE(waitForScene("Fight", 2));
}

TEST_F(StageSelect, SpecialListSkipsClosedStagesAndKeepsTheTableRowsStageId)
{
    WXSqlite::getInstance()->insertData("item", "id, level", "1, 1");
    hosttest::callHost<void>("clearReceived", "()V");
    open(2);
    ASSERT_EQ(list()->getItems().size(), 2u) << "special stage 2 is closed";
    EXPECT_EQ(labelText(rowPath(0, "name")), "コインの洞窟");
    EXPECT_EQ(labelText(rowPath(1, "name")), "進化の祭壇");
    EXPECT_NE(picture(row(1)->getChildByName("stageIcon")).find("spstageicon/3.png"), std::string::npos);
    // From the last item row to the first, rightmost first: items 4 then 1.
    EXPECT_NE(dropPicture(0, 0).find("item_4.png"), std::string::npos);
    EXPECT_NE(dropPicture(0, 1).find("item_1.png"), std::string::npos);
    // drop0 is the rightmost icon, and drop1 stands to its left.
    EXPECT_GT(row(0)->getChildByName("drop0")->getPositionX(), row(0)->getChildByName("drop1")->getPositionX());
    EXPECT_EQ(dropTint(0, 0), engine::Color3B(0, 0, 0));
    EXPECT_EQ(dropTint(0, 1), engine::Color3B(255, 255, 255));
    // Special stage 3 drops items 6 and 3; item 7's "03" is no match for 3.
    EXPECT_NE(dropPicture(1, 0).find("item_6.png"), std::string::npos);
    EXPECT_NE(dropPicture(1, 1).find("item_3.png"), std::string::npos);
    EXPECT_EQ(row(1)->getChildByName("drop2"), nullptr);
    EXPECT_EQ(labelText("Stage[0]/headerBG/title"), "スペシャルステージ");
    EXPECT_TRUE(hostHeard("doFunctionWithArg|GAIScreen|/spstage/|||"));
    shot("special");

    tapRow(1);
    EXPECT_EQ(value("stage_id", "user_parameter", "id = 1"), 3) << "table row 2 is stage 3";
    EXPECT_EQ(value("stage_type", "user_parameter", "id = 1"), 2);
    EXPECT_TRUE(waitForScene("Fight", 2));
}

TEST_F(StageSelect, ASpecialStageGetsItsProgressRowOnce)
{
    open(2);
    tapRow(0);
    tapRow(0); // before the fade has begun to cover the list
    // The condition takes in every special stage with a positive id, so a second row made by the
    // second tap would show up here.
    auto rows = WXSqlite::getInstance()->selectData("id, progress, clear_flag", "stage_special", "id > 0");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["id"], 1);
    EXPECT_EQ(rows[0]["progress"], 0);
}

TEST_F(StageSelect, TheSubtitleScrollsOutThenStartsOverFromTheLeft)
{
    open(2);
    auto* view = dynamic_cast<UiScrollView*>(row(0)->getChildByTag(Stage::SCROLLER_TAG));
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->getContentSize().width, 300);
    // This is the inner container's last position, negative when the text is wider than the box:
    // 700 in a box of 300 gives -400.
    const float end = view->getContentSize().width - view->getInnerContainerSize().width;
    ASSERT_LT(end, -300) << "the first subtitle is wider than its box";
    auto x = [view] { return view->getInnerContainerPosition().x; };
    // The times add up from here: at 1.5 s the text still waits, at 7 s it has scrolled for 5 s,
    // at 11.4 s for 9.4 s, and at 12 s it reaches its end. The check follows within a second, so
    // by 13 s the text is back at 0.
    advance(1.5);
    EXPECT_FLOAT_EQ(x(), 0) << "it waits 2 s";
    advance(5.5); // half of the 10 s scroll, at constant speed
    EXPECT_NEAR(x(), end / 2, 5);
    advance(4.4);
    EXPECT_NEAR(x(), end * 0.94f, 5) << "9.4 s of 10";
    advance(1.6); // the once-a-second check has found it at its end
    EXPECT_FLOAT_EQ(x(), 0);
    // The restart fell between 12 and 13 s, so the new wait ends between 14 and 15 s: 13.8 s is
    // still inside it, and 16.8 s is past it.
    advance(0.8);
    EXPECT_FLOAT_EQ(x(), 0) << "the 2 s wait again";
    advance(3.0);
    EXPECT_LT(x(), 0);
}

TEST_F(StageSelect, TheTabOfTheListOnShowLooksTheSameButDoesNotReact)
{
    open(1);
    auto* normal = dynamic_cast<Button*>(find("Stage[0]/footerBG/normalTab"));
    auto* special = dynamic_cast<Button*>(find("Stage[0]/footerBG/specialTab"));
    EXPECT_FALSE(normal->isEnabled());
    EXPECT_TRUE(normal->isBright());
    EXPECT_TRUE(special->isEnabled());
    ASSERT_TRUE(tap("Stage[0]/footerBG/specialTab"));
    frames(2);
    EXPECT_EQ(Common::getInstance()->mStageType, 2);
    EXPECT_EQ(list()->getItems().size(), 2u);
    // The tab is looked up again and not read through special, because that pointer was taken
    // before the switch to the other list.
    EXPECT_FALSE(dynamic_cast<Button*>(find("Stage[0]/footerBG/specialTab"))->isEnabled());
}

TEST_F(StageSelect, AnyOtherKindBuildsAnEmptyScreenWithBothTabsAndNoTimer)
{
    // 0 is neither list, so there are no rows and no title, and as neither tab stands for a list
    // on show, both react.
    open(0);
    EXPECT_TRUE(list()->getItems().empty());
    EXPECT_EQ(labelText("Stage[0]/headerBG/title"), "");
    EXPECT_TRUE(dynamic_cast<Button*>(find("Stage[0]/footerBG/normalTab"))->isEnabled());
    EXPECT_TRUE(dynamic_cast<Button*>(find("Stage[0]/footerBG/specialTab"))->isEnabled());
    EXPECT_FALSE(find("Stage[0]")->isScheduled(schedule_selector(Stage::updateTextScroll)));
}

TEST_F(StageSelect, BackLeadsHome)
{
    open(1);
    ASSERT_TRUE(tap("Stage[0]/footerBG/backButton"));
    EXPECT_TRUE(waitForScene("Main", 2));
}

class EmptyStageTables : public StageSelect {
protected:
    void seedMore(const std::string&) override
    {
        writeCsv("stage_master", {});
        writeCsv("item_master", {});
    }
};

TEST_F(EmptyStageTables, TheListShowsTheReachedStagesWithoutNamesOrDrops)
{
    // The row count comes from stage_normal, not from the table: stages 1 and 2 are listed
    // although stage_master is empty.
    reach({2});
    open(1);
    ASSERT_EQ(list()->getItems().size(), 2u);
    EXPECT_EQ(labelText(rowPath(0, "name")), "");
    EXPECT_EQ(row(0)->getChildByName("drop0"), nullptr);
    EXPECT_TRUE(logContains("csv: no row"));
}

} // namespace
