// The home screen: the first-launch grant, the stored stage, the party on the background, the
// mission count, the home guides, the header refresh and where every button leads.
#include "game/home/HomeScenario.h"

#include "Sound.h"
#include "gacha_shop/Gacha.h"
#include "gacha_shop/ShopLayer.h"
#include "home/Main.h"
#include "home/TutorialType2Layer.h"

#include "engine/scene/Label.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/ActionManager.h"
#include "sskit/Player.h"

#include <climits>

namespace {

// Prepares the database, the saved settings and the resource tables, opens Main and reads the
// outcome from the stores, Common and the node tree. The base seed saves firstGold as 1, which
// holds the first-launch grant back, so a test that wants the grant saves 0 before openHome.
// Derived fixtures replace resource files in seedMore, before a scene is made. Calling openHome
// again within a test replaces the scene and stands for another visit, with the stores kept from
// the one before.
class HomeScreen : public HomeScenario {
protected:
    void openHome() { show([] { return Main::createScene(); }); }
    // The ordering rides along in the condition text. By id, rows come in the order they were
    // added, so granted characters follow those the test added itself.
    static std::vector<std::map<std::string, int>> party()
    {
        return WXSqlite::getInstance()->selectData("chara_id, deck_number, leader_flag", "user_character",
                                                   "id > 0 ORDER BY id ASC");
    }
};

TEST_F(HomeScreen, ASecondVisitGrantsNothingAndAWipedStoreMakesNoFifthMember)
{
    // Characters 1 to 4 take deck numbers 1 to 4, and the comparison makes only the first the
    // leader.
    for (int chara = 1; chara <= 4; ++chara)
        addMember(chara, chara, chara == 1);
    // Read before the first visit, as the base for both coin checks, so the sample set's own
    // amount does not matter.
    const int coins = value("coin", "user_parameter", "id = 1");
    openHome();
    EXPECT_EQ(party().size(), 4u) << "firstGold was 1";
    EXPECT_EQ(value("coin", "user_parameter", "id = 1"), coins);

    // The settings store wiped, the database kept: the grant comes again, but the party is full.
    UD::saveInt("firstGold", 0);
    openHome();
    auto rows = party();
    ASSERT_EQ(rows.size(), 7u);
    // Rows 0 to 3 are the test's own members. Rows 4 to 6 are the three granted characters, which
    // are owned but stay out of the full party with deck number 0.
    for (std::size_t i = 4; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["deck_number"], 0) << "granted character " << i;
        EXPECT_EQ(rows[i]["leader_flag"], 0);
    }
    EXPECT_EQ(value("coin", "user_parameter", "id = 1"), coins + 100);
    EXPECT_EQ(UD::loadInt("firstGold"), 1);
}

TEST_F(HomeScreen, AWipedStoreWithTwoMembersFillsThePartyBehindTheLastDeckNumber)
{
    addMember(1, 1, 1);
    addMember(2, 3, 0); // a gap: the grant goes on after the largest number, not into it
    UD::saveInt("firstGold", 0);
    openHome();
    auto rows = party();
    ASSERT_EQ(rows.size(), 5u);
    // Rows 0 and 1 are the test's members with deck numbers 1 and 3. The grant continues at 3 + 1
    // = 4 and then 5, which makes four members, so the third character gets 0. A deck number can
    // therefore be larger than the party's size.
    EXPECT_EQ(rows[2]["chara_id"], 6);
    EXPECT_EQ(rows[2]["deck_number"], 4);
    EXPECT_EQ(rows[3]["deck_number"], 5);
    EXPECT_EQ(rows[4]["deck_number"], 0) << "four members already";
}

TEST_F(HomeScreen, TheFirstLaunchGrantStopsAtTheFullWallet)
{
    addMember(1, 1, 1);
    // Room for only 40 of the 100 granted coins: a plain int addition would overflow, and the sum
    // has to stop at INT_MAX.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = " + std::to_string(INT_MAX - 40), "id = 1"));
    UD::saveInt("firstGold", 0);
    openHome();
    // The grant counts as given even when only part of the coins fitted.
    EXPECT_EQ(UD::loadInt("firstGold"), 1);
    EXPECT_EQ(value("coin", "user_parameter", "id = 1"), INT_MAX);
}

// Turns the grant on and reduces it to character 6 with a small skill table. seedMore runs after
// the base seed has saved firstGold as 1, so the 0 saved here is the value that holds.
class FirstSkills : public HomeScreen {
protected:
    void seedMore(const std::string&) override
    {
        UD::saveInt("firstGold", 0);
        writeCsv("first_chara", {"6"});
        // Columns are level, skill and count. The rows cover no skill at all, skill 12 twice at
        // level 1 with counts 1 and 2, and a skill that belongs to level 2.
        writeCsv("chara/chara_6", {"1,0,0", "1,12,1", "1,12,2", "2,15,1"});
    }
};

TEST_F(FirstSkills, OnlyLevelOneRowsWithASkillCountAndALaterRowReplacesTheCount)
{
    addMember(1, 1, 1);
    openHome();
    // The granted character was inserted after the test's own member, so it has the largest id.
    const int id = WXSqlite::getInstance()->selectMax("id", "user_character");
    auto skills = WXSqlite::getInstance()->selectData("skill_id, count", "character_skill",
                                                      "user_character_id = " + std::to_string(id));
    // Skill 12 ends with 2, the later row's count, and not with the sum 3; skill 15 waits for
    // level 2.
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0]["skill_id"], 12);
    EXPECT_EQ(skills[0]["count"], 2);
}

TEST_F(HomeScreen, TheStoredStageFinishesTheMainTutorialFromNormalStageThree)
{
    struct Case {
        int type;
        int id;
        int tutorial;
    };
    // Only type 1 from stage 3 on moves the tutorial to 15. Stage 2 is too early, and type 2 does
    // not count even at stage 5.
    for (const Case& c : {Case{1, 3, 15}, Case{1, 2, 1}, Case{2, 5, 1}}) {
        // Set back on each pass, since the first case leaves 15 behind.
        UD::saveInt("TutorialID", 1);
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(
            "user_parameter", "stage_type = " + std::to_string(c.type) + ", stage_id = " + std::to_string(c.id),
            "id = 1"));
        openHome();
        EXPECT_EQ(UD::loadInt("TutorialID"), c.tutorial) << c.type << "/" << c.id;
        EXPECT_EQ(Common::getInstance()->mStageType, c.type);
        EXPECT_EQ(Common::getInstance()->mStageID, c.id);
    }
    // The next-stage caption names the stored stage from its kind's table; no row, no name.
    EXPECT_EQ(labelText("Main[0]/nextStageText"), "NEXTSTAGE\n「 STAGE 5」");
    // The loop ended on type 2 stage 5, which has no name in its table; stage 3 of the same type
    // has one.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "stage_type = 2, stage_id = 3", "id = 1"));
    openHome();
    EXPECT_EQ(labelText("Main[0]/nextStageText"), "NEXTSTAGE\n「進化の祭壇 STAGE 3」");
}

TEST_F(HomeScreen, TheLeaderTakesItsPlaceWhereverItsRowStands)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    addMember(2, 1, 0);
    addMember(1, 2, 1); // the leader's row second in deck order
    addMember(3, 3, 0);
    openHome();
    // The places are found by tag: 0 is the leader's, and the others follow in deck order with the
    // leader left out.
    auto place = [&](int tag) { return find("Main[0]/#" + std::to_string(tag)); };
    EXPECT_FLOAT_EQ(place(0)->getPositionX(), visible.width * 0.32f);
    EXPECT_FLOAT_EQ(place(0)->getPositionY(), visible.height * 0.51f);
    // A negative x scale flips the figure without changing its size, so it faces the other way
    // from place 1.
    EXPECT_FLOAT_EQ(place(0)->getScaleX(), -0.75f) << "mirrored";
    EXPECT_EQ(dynamic_cast<ss::Player*>(place(0))->getPlayAnimeName(), "chara1/stay");
    EXPECT_EQ(dynamic_cast<ss::Player*>(place(1))->getPlayAnimeName(), "chara2/stay") << "the first row";
    EXPECT_FLOAT_EQ(place(1)->getPositionX(), visible.width * 0.68f);
    EXPECT_FLOAT_EQ(place(1)->getScaleX(), 0.75f);
    EXPECT_FLOAT_EQ(place(2)->getPositionX(), visible.width * 0.1f);
    EXPECT_FLOAT_EQ(place(2)->getPositionY(), visible.height * 0.66f);
    // Place 1 stands lower on the screen and has the higher order, so it is drawn in front of
    // place 2.
    EXPECT_EQ(place(1)->getLocalZOrder(), 8);
    EXPECT_EQ(place(2)->getLocalZOrder(), 6);
    EXPECT_EQ(tryFind("Main[0]/#3"), nullptr);
    shot("party");
}

TEST_F(HomeScreen, WithoutALeaderRowTheMembersFillTheirPlacesAndTheLeaderPlaceStaysEmpty)
{
    addMember(2, 1, 0);
    addMember(3, 2, 0);
    openHome();
    // The first member does not move up into the leader's place; it goes to place 1, as it would
    // beside a leader.
    EXPECT_EQ(tryFind("Main[0]/#0"), nullptr);
    EXPECT_EQ(dynamic_cast<ss::Player*>(find("Main[0]/#1"))->getPlayAnimeName(), "chara2/stay");
    EXPECT_EQ(dynamic_cast<ss::Player*>(find("Main[0]/#2"))->getPlayAnimeName(), "chara3/stay");
}

// Deletes the figure files of character 2 after the sample set is installed, so the character can
// still join the party while its figure cannot be loaded.
class MissingFigure : public HomeScreen {
protected:
    void seedMore(const std::string& dir) override
    {
        std::filesystem::remove_all(dir + "resource/ss/chara/chara2");
    }
};

TEST_F(MissingFigure, ThePlaceholderStandsInAndTheSlotReadsSSIDZero)
{
    addMember(1, 1, 1);
    addMember(2, 2, 0);
    openHome();
    EXPECT_EQ(dynamic_cast<ss::Player*>(find("Main[0]/#1"))->getPlayAnimeName(), "chara0/stay");
    // Index 1 is the second member, whose figure is missing. The first member's SSID must differ
    // from 0, which shows that 0 marks the placeholder and is not the value of every slot.
    EXPECT_EQ(Common::getInstance()->mUserCharaStatuses[1]["SSID"], 0);
    EXPECT_NE(Common::getInstance()->mUserCharaStatuses[0]["SSID"], 0);
    EXPECT_TRUE(logContains("placeholder"));
}

// Replaces the mission tables with four missions of three levels each, reached at a progress of
// 10, 20 and 30. setMission only updates, so it relies on the mission rows for ids 1 to 4 being
// there.
class MissionCount : public HomeScreen {
protected:
    void seedMore(const std::string&) override
    {
        writeCsv("mission_master", {"1,a,a", "2,b,b", "3,c,c", "4,d,d"});
        for (int id = 1; id <= 4; ++id)
            writeCsv("mission/mission_" + std::to_string(id), {"1,10,1,1", "2,20,1,1", "3,30,1,1"});
    }
    void setMission(int id, int level, int progress)
    {
        WXSqlite::getInstance()->updateData("mission", "level = " + std::to_string(level) + ", progress = "
                                                           + std::to_string(progress),
                                            "id = " + std::to_string(id));
    }
};

TEST_F(MissionCount, CountsReachedLevelsOnlyAndShowsTheCountOnTheButton)
{
    // Level 1 with progress 0 is below the first threshold of 10, so no row counts until a case
    // changes it.
    WXSqlite::getInstance()->updateData("mission", "level = 1, progress = 0", "id > 0");
    struct Case {
        int id;
        int level;
        int progress;
        bool counted;
    };
    const Case cases[] = {
        {1, 2, 20, true},  // level 2 of 3 at its threshold
        {2, 4, 999, false}, // every level claimed
        {3, 0, 999, false}, // level 0 would read row -1
        {4, 3, 29, false},  // below the threshold
    };
    int expected = 0;
    for (const Case& c : cases) {
        setMission(c.id, c.level, c.progress);
        // Adds 1 for a counted case and 0 otherwise, which makes 1 in the end, from mission 1.
        expected += c.counted;
    }
    EXPECT_EQ(Main::getUnreceivedMissionRewardCount(), expected);
    // Progress 30 passes all three thresholds, yet the mission adds only 1: missions with a reward
    // waiting are counted, not the levels passed.
    WXSqlite::getInstance()->updateData("mission", "level = 1, progress = 30", "id = 4");
    EXPECT_EQ(Main::getUnreceivedMissionRewardCount(), expected + 1);
    openHome();
    EXPECT_EQ(labelText("Main[0]/missionButton/count"), std::to_string(expected + 1));

    WXSqlite::getInstance()->updateData("mission", "level = 1, progress = 0", "id > 0");
    openHome();
    EXPECT_EQ(tryFind("Main[0]/missionButton/count"), nullptr) << "a count of 0 shows no label";
}

TEST_F(HomeScreen, TheHomeGuidesShowOncePerVisitThenNone)
{
    addMember(1, 1, 1);
    UD::saveInt("TutorialIDType2", 1);
    UD::saveInt("TutorialIDType3", 1);
    struct Visit {
        const char* title;
        int type2;
        int type3;
    };
    // Each entry holds the guide's title and both counters as they stand after the visit. The type
    // 2 counter runs from 1 to 4 first, then the type 3 counter moves from 1 to 2.
    const Visit visits[] = {
        {"ホーム", 2, 1}, {"ガチャ", 3, 1}, {"編成", 4, 1}, {"ミッション", 4, 2}};
    for (const Visit& v : visits) {
        openHome();
        ASSERT_NE(tryFind("Main[0]/#121"), nullptr) << v.title;
        EXPECT_EQ(find("Main[0]/#121")->getLocalZOrder(), Main::OVERLAY_Z);
        EXPECT_EQ(labelText("Main[0]/#121/tutorialPopup/title"), v.title);
        // Opening the home screen is enough to move the counter; the guide need not be closed
        // first.
        EXPECT_EQ(UD::loadInt("TutorialIDType2"), v.type2);
        EXPECT_EQ(UD::loadInt("TutorialIDType3"), v.type3);
        if (v.type2 == 2)
            shot("guide-2-1");
    }
    // With the counters at 4 and 2 the home screen has no guide left to show.
    openHome();
    EXPECT_EQ(tryFind("Main[0]/#121"), nullptr);
}

TEST_F(HomeScreen, TheEventLayerLiesAboveTheGuide)
{
    addMember(1, 1, 1);
    UD::saveInt("TutorialIDType2", 1);
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("campaign", "id = 0", "id = 1")); // the campaign comes again
    openHome();
    engine::Node* guide = find("Main[0]/#121");
    auto events = findAll("EventLayer");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->getParent(), find("Main[0]"));
    // Both layers have the same order, so the one that arrived later is drawn above. Adding the
    // guide after the events would turn this round.
    EXPECT_EQ(events[0]->getLocalZOrder(), guide->getLocalZOrder());
    EXPECT_GT(events[0]->getOrderOfArrival(), guide->getOrderOfArrival()) << "added later, drawn above";
    shot("events-over-guide");
    // Where the two popups overlap, the campaign is what shows.
    EXPECT_TRUE(showsOwnPicture("Main[0]/EventLayer[0]/headerBG", 0.5f, 0.9f));
}

TEST_F(HomeScreen, TheGuideClosesToItsMarkerAndTheScreenBelowStaysUsable)
{
    addMember(1, 1, 1);
    // A stored 2 makes the next visit show the gacha guide, whose marker lies on the button
    // pressed below.
    UD::saveInt("TutorialIDType2", 2);
    openHome();
    ASSERT_TRUE(tap("Main[0]/#121/tutorialPopup/close"));
    frames(1);
    EXPECT_EQ(tryFind("Main[0]/#121/tutorialPopup"), nullptr);
    ASSERT_NE(tryFind("Main[0]/#121/target"), nullptr) << "the marker stays";
    // Guide 2/2 points at the gacha button, which a press through the ring reaches.
    ASSERT_TRUE(tap("Main[0]/gachaButton"));
    EXPECT_TRUE(settledOn("Gacha"));
}

TEST_F(HomeScreen, TheCoinLabelFollowsChangeCoin)
{
    openHome();
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = 1234567", "id = 1"));
    // Adds 10 to the stored amount, 1234567 + 10 = 1234577, and refreshes the open screen's label
    // without another visit.
    Common::getInstance()->changeCoin(true, 10);
    EXPECT_EQ(labelText("Main[0]/headerBG/coinBG/coin"), "1234577");
    // The same nodes must be reachable by tag as well as by name, so neither can be changed alone.
    EXPECT_EQ(find("Main[0]/#55/#108")->getName(), "coinBG");
    // Anchored at its right edge, the number grows to the left as digits are added.
    EXPECT_EQ(find("Main[0]/headerBG/coinBG/coin")->getAnchorPoint(), engine::Vec2(1, 0.5f));
}

struct Way {
    const char* button;
    const char* landsOn; // a scene name or a class found under the running scene
};

class HomeWays : public HomeScreen, public ::testing::WithParamInterface<Way> {};

TEST_P(HomeWays, EveryButtonLeadsWhereItSays)
{
    addMember(1, 1, 1);
    openHome();
    ASSERT_TRUE(tap(std::string("Main[0]/") + GetParam().button));
    // settledOn waits until no transition runs and accepts a scene name or a class in the tree, so
    // one check serves scenes and layers such as ShopLayer.
    EXPECT_TRUE(settledOn(GetParam().landsOn)) << dumpTree();
}

INSTANTIATE_TEST_SUITE_P(Buttons, HomeWays,
    ::testing::Values(Way{"gachaButton", "Gacha"}, Way{"arenaButton", "Arena"}, Way{"homeTab", "Main"},
                      Way{"stageTab", "Stage"}, Way{"gachaTab", "Gacha"}, Way{"nextStageButton", "Fight"},
                      Way{"othersTab", "Others"}, Way{"missionButton", "Mission"},
                      Way{"headerBG/coinBG/coinPlus", "ShopLayer"}, Way{"headerBG/diamondBG/diamondPlus", "ShopLayer"}),
    [](const auto& info) {
        // Test names cannot hold a slash, so only the last part is used:
        // "headerBG/coinBG/coinPlus" becomes "coinPlus". Without a slash rfind gives npos, npos +
        // 1 wraps to 0, and the whole name stays.
        std::string name = info.param.button;
        return name.substr(name.rfind('/') + 1);
    });

TEST_F(HomeScreen, TheShopOpensOnTheTabOfItsCurrencyAndTheArenaButtonMovesTheTutorial)
{
    openHome();
    ASSERT_TRUE(tap("Main[0]/headerBG/coinBG/coinPlus"));
    frames(1);
    auto shops = findAll("ShopLayer");
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(static_cast<ShopLayer*>(shops[0])->getMode(), 2);
    EXPECT_EQ(shops[0]->getLocalZOrder(), Main::OVERLAY_Z);
    // The shop's own header is refreshed beside the home header.
    Common::getInstance()->changeDiamond(true, 7);
    // Read from the database after the change, so both labels are compared with the stored amount
    // whatever the sample set started with.
    const std::string diamonds = std::to_string(value("diamond", "user_parameter", "id = 1"));
    EXPECT_EQ(labelText("Main[0]/ShopLayer[0]/headerBG/diamondBG/diamond"), diamonds);
    EXPECT_EQ(labelText("Main[0]/headerBG/diamondBG/diamond"), diamonds);
    // The shop lies over the home screen and has to close before the arena button can be pressed.
    ASSERT_TRUE(tap("Main[0]/ShopLayer[0]/LayerColor[0]/footerBG/back"));

    UD::saveInt("TutorialID", 12);
    ASSERT_TRUE(tap("Main[0]/arenaButton"));
    // The press itself moves the tutorial from 12 to 13; the test does not wait for the arena
    // scene.
    EXPECT_EQ(UD::loadInt("TutorialID"), 13);
}

TEST_F(HomeScreen, TheTownTabStopsEveryActionAndClearsTheMusicName)
{
    openHome();
    // A node of the test's own, whose action nothing on the home screen knows, so only a stop of
    // all actions can reach it.
    auto* marker = engine::Node::create();
    find("Main[0]")->addChild(marker);
    // Repeats without end, so a count of 0 later cannot mean that the action simply ran out.
    marker->runAction(engine::RepeatForever::create(engine::DelayTime::create(1.0f)));
    // Makes sure a music name is stored first; otherwise the empty name after the press would
    // prove nothing.
    EXPECT_NE(UD::loadString("CurrentBGM"), "");
    ASSERT_TRUE(tap("Main[0]/townTab"));
    // Checked before the next frame, because marker belongs to the scene that is being left.
    EXPECT_EQ(marker->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(UD::loadString("CurrentBGM"), "");
    frames(1);
    EXPECT_FALSE(findAll("BootScene").empty()) << dumpTree();
}

} // namespace
