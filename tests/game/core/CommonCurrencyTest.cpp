/*
 * Checks that changing coins, diamonds or crystals updates the stored wallet first and then the
 * labels on the running screen, and that fever switches the scheduler's speed. The currency tests
 * build a small node tree under a named scene, since the name decides by which path a label is
 * found, then make a change and compare the user_parameter row with the label texts. The scene has
 * to be running before the change, because the labels are looked up in it. Mission 2 is read
 * alongside, as added coins count towards it.
 */
#include "CoreFixture.h"

#include "Common.h"

#include <climits>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

using engine::Label;
using engine::Node;

namespace {

// A running scene named `name` whose root layer the test fills with header nodes.
class CurrencyTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        mCommon = Common::getInstance();
    }

    // Starts a scene and runs one loop turn of zero seconds, so it is in place without game time
    // passing. A second call replaces the scene, and labels added to the earlier root are then no
    // longer on the running screen.
    Node* runScreen(const std::string& name)
    {
        auto* scene = engine::Scene::create();
        scene->setName(name);
        auto* root = engine::Layer::create();
        scene->addChild(root);
        auto* director = engine::Director::getInstance();
        director->runWithScene(scene);
        director->mainLoop(0.f);
        return root;
    }

    // parent/<frame>/<label>; the frame is named, or tagged when `tag` is set.
    static Label* addLabel(Node* parent, const std::string& frameName, const std::string& label,
                           int tag = Node::INVALID_TAG)
    {
        auto* frame = Node::create();
        // A tagged frame stays unnamed and frameName is ignored, so a lookup by name cannot find
        // it by accident.
        if (tag != Node::INVALID_TAG)
            frame->setTag(tag);
        else
            frame->setName(frameName);
        parent->addChild(frame);
        auto* text = Label::create();
        text->setName(label);
        // "old" is no number and the colour is not white, so a refresh shows in both text and
        // colour, and a label left alone can be told apart.
        text->setString("old");
        text->setTextColor(engine::Color4B(10, 20, 30, 255));
        frame->addChild(text);
        return text;
    }

    // Unlike addLabel, this sets the name even when a tag is given, so the node can be found by
    // either.
    static Node* addNode(Node* parent, const std::string& name, int tag = Node::INVALID_TAG)
    {
        auto* node = Node::create();
        node->setName(name);
        if (tag != Node::INVALID_TAG)
            node->setTag(tag);
        parent->addChild(node);
        return node;
    }

    // Reads one wallet column from the database, not from Common. at(0) throws if the row is gone,
    // so a lost row fails the test and does not pass as 0.
    int stored(const char* column)
    {
        return WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1").at(0).at(column);
    }

    int missionProgress(int id)
    {
        return WXSqlite::getInstance()
            ->selectData("progress", "mission", "id = " + std::to_string(id)).at(0).at("progress");
    }

    Common* mCommon = nullptr;
};

// Alpha is compared too: a white but translucent label does not count.
bool isWhite(const Label* label)
{
    auto c = label->getTextColor();
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

} // namespace

TEST_F(CurrencyTest, CoinsGoNegativeAndShowInWhiteOnTheHomeScreen)
{
    Node* root = runScreen("Main");
    // The home label's frame carries only tag 108, while the overlay's label sits under
    // shop/headerBG/coinBG. One change has to reach both.
    Label* home = addLabel(addNode(root, "header", 55), "", "coin", 108);
    Label* overlay = addLabel(addNode(addNode(root, "shop"), "headerBG"), "coinBG", "coin");
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = 300", "id = 1"));

    // 300 - 500 gives -200: spending is not stopped at zero, and it leaves the mission alone.
    mCommon->changeCoin(false, 500);
    EXPECT_EQ(stored("coin"), -200);
    EXPECT_EQ(home->getString(), "-200");
    EXPECT_TRUE(isWhite(home));
    EXPECT_EQ(overlay->getString(), "-200");
    EXPECT_EQ(missionProgress(2), 0);

    // The balance goes from -200 to 50, but the mission grows by the 250 that were added, not by
    // the new balance.
    mCommon->changeCoin(true, 250);
    EXPECT_EQ(stored("coin"), 50);
    EXPECT_EQ(home->getString(), "50");
    EXPECT_EQ(missionProgress(2), 250);
    mCommon->changeCoin(true, 0);
    EXPECT_EQ(missionProgress(2), 250);
}

TEST_F(CurrencyTest, EachScreenIsReachedByItsOwnPath)
{
    struct Case {
        const char* screen;
        const char* currency;
        bool direct;    // the screen's own path finds the root's label
        bool header;    // root/headerBG/<currency>BG/<currency>: only when it is the first path
    } cases[] = {
        {"Fight", "coin", true, false},     {"Fight", "diamond", true, false},
        {"Arena", "crystal", true, false}, {"Gacha", "crystal", false, false},
        {"Gacha", "diamond", false, true}, {"Main", "diamond", true, false},
    };
    // Every case offers a header under the root and one inside a popup, plus the screen's own
    // label where it has one, so the results show which of them the change reached.
    for (const auto& c : cases) {
        Node* root = runScreen(c.screen);
        std::string currency = c.currency;
        Label* direct = nullptr;
        if (std::string(c.screen) == "Fight")
            // The battle's coin frame goes by its tag, its diamond frame by its name.
            direct = currency == "coin" ? addLabel(root, "", currency, 108) : addLabel(root, currency + "BG", currency);
        else if (std::string(c.screen) == "Arena")
            direct = addLabel(root, "arenaFrame", currency);
        else if (std::string(c.screen) == "Main")
            direct = addLabel(addNode(root, "header", 55), currency + "BG", currency);
        Label* header = addLabel(addNode(root, "headerBG"), currency + "BG", currency);
        Label* overlay = addLabel(addNode(addNode(root, "popup"), "headerBG"), currency + "BG",
                                  currency);

        if (currency == "coin")
            mCommon->changeCoin(true, 7);
        else if (currency == "diamond")
            mCommon->changeDiamond(true, 7);
        else
            mCommon->changeCrystal(true, 7);
        // The wallet is not reset between cases, so the expected text is read back: the three
        // diamond cases show 7, 14 and 21.
        std::string shown = std::to_string(stored(c.currency));
        std::string where = std::string(c.screen) + " " + currency;
        // The Gacha cases build no label of their own, so there is nothing to compare.
        if (direct) {
            EXPECT_EQ(direct->getString() == shown, c.direct) << where;
        }
        // Comparing with the flag checks both directions: where the header is not expected to
        // change, it has to keep its old text.
        EXPECT_EQ(header->getString() == shown, c.header) << where;
        // The popup's header is refreshed in all cases, whichever path served the screen itself.
        EXPECT_EQ(overlay->getString(), shown) << where;
        // Only coins whiten their labels.
        EXPECT_EQ(isWhite(overlay), currency == "coin") << where;
    }
}

TEST_F(CurrencyTest, DiamondsAndCrystalsChangeRelatively)
{
    Node* root = runScreen("Shop");
    Label* diamonds = addLabel(addNode(root, "headerBG"), "diamondBG", "diamond");
    mCommon->changeDiamond(true, 30);
    // 0 + 30 - 45 gives -15, so diamonds may go below zero just like coins.
    mCommon->changeDiamond(false, 45);
    EXPECT_EQ(stored("diamond"), -15);
    EXPECT_EQ(diamonds->getString(), "-15");
    mCommon->changeCrystal(true, 12);
    mCommon->changeCrystal(false, 2);
    EXPECT_EQ(stored("crystal"), 10);
    // Mission 2 counts coins only; neither of the other currencies moves it.
    EXPECT_EQ(missionProgress(2), 0);
}

TEST_F(CurrencyTest, FailedUpdateLeavesLabelsAndMissionsAlone)
{
    Node* root = runScreen("Shop");
    Node* header = addNode(root, "headerBG");
    Label* coins = addLabel(header, "coinBG", "coin");
    Label* diamonds = addLabel(header, "diamondBG", "diamond");
    // Crystals show only through an overlay's header here.
    Label* crystals = addLabel(addNode(addNode(root, "popup"), "headerBG"), "crystalBG", "crystal");
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = 10", "id = 1"));
    // The wallet lives in data.sqlite; without it every update fails.
    std::filesystem::remove(writable() + "data.sqlite");
    // A directory under the database's name stops SQLite from creating a fresh file there. The old
    // file has to go first, or the directory could not take its name.
    std::filesystem::create_directory(writable() + "data.sqlite");
    mCommon->changeCoin(true, 5);
    mCommon->changeDiamond(true, 5);
    mCommon->changeCrystal(true, 5);
    // The labels keep their text because they are written only after a successful update.
    EXPECT_EQ(coins->getString(), "old");
    EXPECT_EQ(diamonds->getString(), "old");
    EXPECT_EQ(crystals->getString(), "old");
}

TEST_F(CurrencyTest, ScreensWithoutHeadersOnlyStore)
{
    // The scene has no layer at all, so the label search finds no root to start from; the amounts
    // have to be stored all the same.
    auto* scene = engine::Scene::create();
    scene->setName("Main");
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop(0.f);
    mCommon->changeCoin(true, 3);
    mCommon->changeCrystal(true, 3);
    EXPECT_EQ(stored("coin"), 3);
    EXPECT_EQ(stored("crystal"), 3);
}

TEST_F(CurrencyTest, AddsStopAtTheFullWalletAndTheLabelShowsTheMaximum)
{
    Node* root = runScreen("Shop");
    // Lambdas without captures convert to plain function pointers, which lets one loop drive all
    // three methods.
    struct Case {
        const char* currency;
        void (*change)(Common*, bool, int);
    } cases[] = {
        {"coin", [](Common* common, bool add, int amount) { common->changeCoin(add, amount); }},
        {"diamond", [](Common* common, bool add, int amount) { common->changeDiamond(add, amount); }},
        {"crystal", [](Common* common, bool add, int amount) { common->changeCrystal(add, amount); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        Label* label = addLabel(addNode(addNode(root, "popup"), "headerBG"), std::string(c.currency) + "BG",
                                c.currency);
        // Starts one below the limit, so the first add lands exactly on INT_MAX and the next ones
        // would overflow an int.
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(
            "user_parameter", std::string(c.currency) + " = " + std::to_string(INT_MAX - 1), "id = 1"));
        c.change(mCommon, true, 1);
        EXPECT_EQ(stored(c.currency), INT_MAX);
        c.change(mCommon, true, 1);
        EXPECT_EQ(stored(c.currency), INT_MAX);
        // The largest possible amount on a full wallet: the plain sum would be about twice the int
        // range.
        c.change(mCommon, true, INT_MAX);
        EXPECT_EQ(stored(c.currency), INT_MAX);
        // The label shows the stored, limited balance and not the sum that was asked for.
        EXPECT_EQ(label->getString(), std::to_string(INT_MAX));
        c.change(mCommon, false, 1);
        EXPECT_EQ(stored(c.currency), INT_MAX - 1) << "spending still counts down from the maximum";
    }
}

// A file written by an older build or by hand may hold more than an int; it reads as the bound,
// never as a wrapped negative balance.
TEST_F(CurrencyTest, AStoredValueOutsideTheIntRangeReadsAsItsBound)
{
    // Cut to 32 bits, 3000000000 would read as -1294967296 and 4294967297 as 1. Both have to read
    // as INT_MAX instead.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData(
        "user_parameter", "coin = 3000000000, diamond = -3000000000, crystal = 4294967297", "id = 1"));
    EXPECT_EQ(stored("coin"), INT_MAX);
    EXPECT_EQ(stored("diamond"), INT_MIN);
    EXPECT_EQ(stored("crystal"), INT_MAX) << "2^32 + 1 is no 1";
    // The maximum is computed by a different query, and the same bound applies to it.
    EXPECT_EQ(WXSqlite::getInstance()->selectMax("coin", "user_parameter"), INT_MAX);

    runScreen("Shop");
    // The add starts from a stored value already above the limit and still has to end at INT_MAX.
    mCommon->changeCoin(true, 5);
    EXPECT_EQ(stored("coin"), INT_MAX);
    mCommon->changeCrystal(true, 5);
    EXPECT_EQ(stored("crystal"), INT_MAX);
}

TEST(CommonFeverTest, SpeedUpOnlyFromAndBackToNormalTime)
{
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // Starting acts only at speed 1 and stopping only at speed 5. A speed of 2, set by something
    // else, survives both calls.
    struct Case {
        float before;
        bool start;
        float after;
    } cases[] = {
        {1.f, true, 5.f}, {5.f, true, 5.f}, {2.f, true, 2.f},
        {5.f, false, 1.f}, {2.f, false, 2.f}, {1.f, false, 1.f},
    };
    for (const auto& c : cases) {
        scheduler->setTimeScale(c.before);
        if (c.start)
            Common::getInstance()->startFever();
        else
            Common::getInstance()->stopFever();
        EXPECT_EQ(scheduler->getTimeScale(), c.after) << c.before << (c.start ? " start" : " stop");
    }
    // The director's scheduler is shared, so normal speed is restored for the tests that follow.
    scheduler->setTimeScale(1.f);
}
