// Roads through the island town: in through both splashes and home again, the first help
// page, a harvest by tap and by swipe, the building detail and the level-up with its rank-up,
// a mission told by a cat, and the town's reminders while it runs.
#include "TownScenario.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"
#include "Town/TouchScrollView.h"

#include "engine/platform/Application.h"
#include "engine/platform/Audio.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Label.h"

#include <climits>

namespace {

// The trailing slash lets a child's path be appended directly. TownScene[0] must exist by the time
// a path is resolved, so tests enter the town first.
const std::string kTown = "TownScene[0]/";

// Leaves seedTown as inherited, so the help_1 flag is not preset here as it is in the other town
// fixtures. That is what makes the first help appear.
class NewTown : public TownScenario { };

// A new town: 100 wood, no building, help page "1" until the shop is opened; home again.
TEST_F(NewTown, EntersThroughBothSplashesShowsTheFirstHelpAndLeavesHome)
{
    auto* files = engine::FileUtils::getInstance();
    enterTown();
    // The whole vector is compared, so the order of the paths counts as well as their presence.
    // The list changes with the scene: these two for the first splash, the town's own folder from
    // the intro on, and these two again at home.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string> { "ui", writablePath() + "resource/ui" }));
    shot("1-boot");
    advance(1.0);
    ASSERT_TRUE(waitFor([&] { return !findAll("IntroScene").empty(); }, 1)) << dumpTree();
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string> { writablePath() + "resource/town/res" }));
    // The animations must be in the cache while the intro is still up, before the town scene
    // exists.
    EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation("animation1"), nullptr);
    shot("2-intro");
    ASSERT_TRUE(waitFor([&] { return town() != nullptr; }, 1.5)) << dumpTree();
    advance(0.2);
    EXPECT_EQ(
        engine::Audio::getInstance()->getBackgroundMusicPath(), writablePath() + "resource/town/sound/bgm_main.mp3");
    EXPECT_EQ(labelText(kTown + "Header/WoodLabel"), "100枚");
    EXPECT_EQ(labelText(kTown + "Header/CatNumberLabel"), "0人");
    EXPECT_EQ(labelText(kTown + "Header/RankLabel"), "1");
    EXPECT_EQ(labelText(kTown + "BackTo/DiamondLabel"), std::to_string(diamonds()));
    ASSERT_NE(tryFind(kTown + "HelpTown"), nullptr) << dumpTree();
    EXPECT_TRUE(tryFind(kTown + "Footer/NewIconSprite")->isVisible()) << "rank 1 opens buildings in the shop";
    shot("3-town-with-help");

    // The other menus wait for the shop.
    ASSERT_TRUE(tap(kTown + "Footer/StoryButton"));
    ASSERT_TRUE(tap(kTown + "Footer/ItemButton"));
    // Frames have to run before the emptiness checks, otherwise a layer that opens a moment after
    // the tap would be missed.
    advance(0.1);
    EXPECT_TRUE(findAll("StoryLayer").empty());
    EXPECT_TRUE(findAll("ItemLayer").empty());
    EXPECT_NE(tryFind(kTown + "HelpTown"), nullptr);

    ASSERT_TRUE(tap(kTown + "Footer/ShopButton"));
    advance(0.1);
    EXPECT_EQ(tryFind(kTown + "HelpTown"), nullptr);
    // Opening the shop stores the flag that ends the first help. The other fixtures save the same
    // flag up front to start without it.
    EXPECT_TRUE(UD::loadBool("help_1"));
    ASSERT_FALSE(findAll("ShopTownLayer").empty());
    // The shop's own help first: a touch turns its page, then it closes.
    const std::string shop = kTown + "ShopTownLayer[0]/";
    tapAt(320, 568);
    ASSERT_TRUE(tap(shop + "HelpTownLayer[0]/Node[0]/CloseButton"));
    advance(0.1);
    ASSERT_TRUE(tap(shop + "Content/CloseMenu/CloseButton"));
    advance(0.1);
    EXPECT_TRUE(findAll("ShopTownLayer").empty());
    ASSERT_TRUE(tap(kTown + "Footer/MixButton"));
    advance(0.1);
    EXPECT_FALSE(findAll("MixLayer").empty()) << "menus open once the shop was seen";
    // The mixing screen brings its own help on a first visit, and that is closed before the
    // screen's own close button is tapped.
    ASSERT_TRUE(tap(kTown + "MixLayer[0]/HelpTownLayer[0]/Node[0]/CloseButton"));
    advance(0.1);
    ASSERT_TRUE(tap(kTown + "MixLayer[0]/Content/CloseMenu/CloseButton"));
    advance(0.1);

    ASSERT_TRUE(tap(kTown + "BackTo/GoouttownButton"));
    ASSERT_TRUE(waitForScene("Main", 1)) << dumpTree();
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string> { "ui", writablePath() + "resource/ui" }));
    EXPECT_EQ(UD::loadInt("wood"), 100);
    advance(0.2);
    shot("4-home-again");

    // A second visit builds the animations again from the data read on the first.
    auto* data = kesh::GameData::getInstance();
    // Kept for its address alone. The second visit replaces the cache entry, so the old animation
    // may be gone by then and must not be dereferenced.
    auto* animation = engine::AnimationCache::getInstance()->getAnimation("animation1");
    enterIsland();
    // The same instance means the game data outlives the town scene, while the cached animation
    // checked next has been replaced.
    EXPECT_EQ(kesh::GameData::getInstance(), data);
    EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation("animation1"), animation);
    EXPECT_EQ(tryFind(kTown + "HelpTown"), nullptr) << "the first help is shown no more";
}

// Gives the harvest tests both states at once: 49, 50 and 51 can be collected on entry and 52
// cannot. Expected gains are read from the game data, so the tests follow a change of the rates
// there.
class ReadyTown : public TownScenario {
protected:
    // Three neighbours ready since long, one just harvested.
    void seedTown() override
    {
        UD::saveBool("help_1", true);
        for (int id : { 49, 50, 51 })
            buy(id, 1, kNow - 1000);
        // Its cycle starts at kNow, so no time has passed on entry and it must not be collectable.
        buy(52, 1, kNow);
    }
    // Level 1 matches the level bought in seedTown; seeding another level would make the expected
    // gains wrong.
    static engine::ValueMap level(int id) { return kesh::GameData::getInstance()->getBuildingInfo(id, 1); }
    static int earned(int id, const char* key) { return kesh::Row::getInt(level(id), key); }
};

TEST_F(ReadyTown, ASwipeHarvestsThreeBuildingsAndATapOneMore)
{
    int coinsBefore = coins();
    // Runs the query anew on each call, so the same lambda serves before and after the harvest.
    // Indexing with [0] needs the row with id 2 to exist.
    auto progress = [] { return WXSqlite::getInstance()->selectData("progress", "mission", "id = 2")[0]["progress"]; };
    int progressBefore = progress();
    enterIsland();
    for (int id : { 49, 50, 51 }) {
        ASSERT_NE(building(id), nullptr) << id;
        EXPECT_TRUE(building(id)->isCollectable()) << id;
        EXPECT_EQ(building(id)->getMark()->getOpacity(), 255) << "ready on load, without a fade";
    }
    EXPECT_FALSE(building(52)->isCollectable());
    shot("1-ready");

    // The drag names just its two ends. Building 50 is expected to be harvested on the way, so it
    // has to lie under the path from 49 to 51.
    auto from = centreOf(building(49));
    auto to = centreOf(building(51));
    ASSERT_GT(from.y, 230.f) << "above the footer";
    ASSERT_LT(to.x, 620.f) << "on the screen";
    // Taken before the swipe, to show afterwards that the touch went to the harvest and not to the
    // scroll view.
    auto offset = town()->getScrollView()->getContentOffset();
    drag(from.x, from.y, to.x, to.y, 0.3);
    int coinsEarned = earned(49, "collecting_coin") + earned(50, "collecting_coin") + earned(51, "collecting_coin");
    int woodEarned = earned(49, "collecting_wood") + earned(50, "collecting_wood") + earned(51, "collecting_wood");
    for (int id : { 49, 50, 51 })
        EXPECT_FALSE(building(id)->isCollectable()) << id;
    EXPECT_EQ(town()->getScrollView()->getContentOffset(), offset) << "a harvesting touch does not scroll";
    // The balance is complete as soon as the swipe ends, while the icons are still flying. The
    // header's count is a separate value that catches up later.
    EXPECT_EQ(coins(), coinsBefore + coinsEarned);
    EXPECT_EQ(progress(), progressBefore + coinsEarned) << "town coins count for the coin mission";
    EXPECT_EQ(UD::loadInt("wood"), 100 + woodEarned);
    // The harvest stores the clock's time as the start of the next cycle. It still reads kNow
    // although frames have run, because the test clock is moved separately.
    EXPECT_EQ(UD::loadString("building_49_time"), std::to_string(kNow));
    // Rates 100 and 30 win with the draw of 1 ("1+2" gives its second piece), rate 0 never.
    EXPECT_EQ(UD::loadInt("material_m_2_number"), 1);
    EXPECT_EQ(UD::loadInt("material_m_3_number"), 1);
    EXPECT_TRUE(UD::loadBool("got_material_m_2"));
    advance(0.15);
    shot("2-harvest-in-flight");
    EXPECT_FALSE(findAll("CoinSprite").empty());
    EXPECT_LT(town()->getShownCoin(), coinsBefore + coinsEarned) << "the count climbs as the coins arrive";
    // Long enough for the last icon to land, after which the header has to agree with the stored
    // balance.
    advance(4);
    EXPECT_TRUE(findAll("CoinSprite").empty());
    EXPECT_EQ(labelText(kTown + "Header/CoinLabel"), std::to_string(coinsBefore + coinsEarned) + "G");
    EXPECT_EQ(labelText(kTown + "Header/WoodLabel"), std::to_string(100 + woodEarned) + "枚");

    // Building 49's cycle runs out again: a tap harvests it.
    int cycle = earned(49, "collecting_second");
    // The building's timer advances with the frames, so a whole cycle is played through; the extra
    // 1.5 s keeps the check clear of the exact moment it becomes ready.
    advance(cycle + 1.5);
    ASSERT_TRUE(building(49)->isCollectable());
    tapNode(building(49));
    advance(0.1);
    EXPECT_FALSE(building(49)->isCollectable());
    // Adds one more harvest of 49 and nothing from 50 or 51, since the tap touches a single
    // building.
    EXPECT_EQ(coins(), coinsBefore + coinsEarned + earned(49, "collecting_coin"));
    EXPECT_TRUE(findAll("BuildingDetailLayer").empty()) << "a harvesting touch is no tap";
}

// At the full wallet a harvest keeps the balance and the wood at the maximum, and the climbing
// count stops there too.
TEST_F(ReadyTown, AHarvestAtTheFullWalletStaysAtTheMaximum)
{
    // Saved before the town is entered, so that it loads with these balances.
    setCoins(INT_MAX - 1);
    UD::saveInt("wood", INT_MAX - 1);
    enterIsland();
    ASSERT_TRUE(building(49)->isCollectable());
    // The gain must be at least 2 for the limit to matter: INT_MAX - 1 plus 1 just reaches the
    // maximum, plus 2 would overflow an int.
    ASSERT_GE(earned(49, "collecting_coin"), 2);
    ASSERT_GE(earned(49, "collecting_wood"), 2);
    tapNode(building(49));
    advance(0.1);
    EXPECT_FALSE(building(49)->isCollectable());
    EXPECT_EQ(coins(), INT_MAX);
    EXPECT_EQ(UD::loadInt("wood"), INT_MAX);
    advance(4);
    EXPECT_TRUE(findAll("CoinSprite").empty());
    // The shown count climbs in steps of its own as icons land, so it needs the same limit as the
    // stored balance.
    EXPECT_EQ(town()->getShownCoin(), INT_MAX);
    EXPECT_EQ(labelText(kTown + "Header/CoinLabel"), std::to_string(INT_MAX) + "G");
}

// The mixing screen has paid before it reports: the town only reads the coins back, also
// when they were spent elsewhere meanwhile.
TEST_F(ReadyTown, AMixResultOnlyReadsTheCoinsBack)
{
    enterIsland();
    int start = coins();
    setCoins(start - 300);
    // The argument must not be deducted again: the result is start - 300, not start - 400. The
    // header likewise takes the stored balance and not the count it showed before.
    town()->onMixFinish(100);
    EXPECT_EQ(coins(), start - 300);
    EXPECT_EQ(labelText(kTown + "Header/CoinLabel"), std::to_string(start - 300) + "G");
}

TEST_F(ReadyTown, BackgroundSchedulesTheRemindersAndForegroundReloadsTheTimers)
{
    enterIsland();
    ASSERT_FALSE(building(52)->isCollectable());
    // Empties what the host has recorded so far, so the list read below comes from going to the
    // background.
    hosttest::callHost<void>("clearReceived", "()V");
    engine::Application::getInstance()->simulateBackground();
    auto kept = hosttest::notifications();
    // The entire entry has to match, field by field, but its position is free and further entries
    // are allowed.
    EXPECT_NE(
        std::find(kept.begin(), kept.end(), "1|36000|収穫できる建物があるニャ！|showLocalNotification"), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(),
                  "4|432000|ねこたちが遊びに来てくれるのを心待ちにしています！|showLocalNotification"),
        kept.end());
    // Away for longer than building 52's cycle: no frame runs, its timer is reloaded on return.
    mClock += 400;
    EXPECT_EQ(advance(2.0), 0);
    // The clock has moved on but no frame has run, so the building still holds its old state. This
    // shows that the change below comes from the return to the foreground.
    EXPECT_FALSE(building(52)->isCollectable());
    engine::Application::getInstance()->simulateForeground();
    EXPECT_TRUE(building(52)->isCollectable());
    // The time is worked out from the stored start, kNow + 400 - kNow = 400, and not from frames
    // counted. No advance lies between the return and this check, so the reload happens within the
    // foreground call.
    EXPECT_EQ(building(52)->getCurrentTime(), 400);
    // Coming back withdraws the reminders, so they do not go off while the town is being played.
    EXPECT_TRUE(hosttest::notifications().empty());
}

TEST_F(ReadyTown, APinchZoomsTheMapWithinItsLimits)
{
    enterIsland();
    auto* view = town()->getScrollView();
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    // The fingers go from 100 to 180 points apart, so the scale grows by 1.8: 0.5 * 1.8 = 0.9.
    // Every pinch here starts from the scale the previous one left, so their order matters.
    pinch(320, 600, 100, 180, 0.3);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.9f);
    // Unlimited, this would give 0.9 * 4 = 3.6.
    pinch(320, 600, 100, 400, 0.3);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f) << "no closer than 1.0";
    // Unlimited, this would give 1.0 * 20 / 400 = 0.05.
    pinch(320, 600, 400, 20, 0.3);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.3f) << "no further than 0.3";
    EXPECT_TRUE(findAll("BuildingDetailLayer").empty()) << "a pinch is no tap";
    shot("1-zoomed-out");
}

// Puts the town one cat short of rank 3, so that a single level-up of building 49 also triggers
// the rank-up. Every cycle starts at kNow, so a tap on a building opens its detail instead of
// harvesting.
class LevelUpTown : public TownScenario {
protected:
    // Building 49 counts its first cycle; with 54 at level 2 the town has 7 cats (rank 2).
    void seedTown() override
    {
        UD::saveBool("help_1", true);
        for (int id : { 49, 50, 51, 52 })
            buy(id, 1, kNow);
        buy(54, 2, kNow);
    }
    // The row of level 2 holds what it costs to get there from level 1: price, wood, and the
    // material with its number.
    engine::ValueMap next() const { return kesh::GameData::getInstance()->getBuildingInfo(49, 2); }
};

TEST_F(LevelUpTown, DetailCountsDownAndTheLevelUpSpendsExactlyWhatItNeeds)
{
    enterIsland();
    EXPECT_EQ(labelText(kTown + "Header/RankLabel"), "2");
    EXPECT_EQ(labelText(kTown + "Header/CatNumberLabel"), "7人");
    EXPECT_EQ(labelText(kTown + "Header/NextLevelCatNumberLabel"), "1人");
    EXPECT_TRUE(findAll("RankUpLayer").empty()) << "opening the town shows no banner";
    int cycle = kesh::Row::getInt(kesh::GameData::getInstance()->getBuildingInfo(49, 1), "collecting_second");

    tapNode(building(49));
    advance(0.1);
    const std::string detail = kTown + "BuildingDetailPop/";
    ASSERT_NE(tryFind(kTown + "BuildingDetailPop"), nullptr) << dumpTree();
    // The popup's content is its last child. A level-up builds a fresh detail, so this pointer has
    // to be fetched again afterwards.
    auto* layout = tryFind(kTown + "BuildingDetailPop")->getChildren().back();
    // Captures layout by reference, so once layout is reassigned after the level-up the same
    // lambda reads the new detail. The cast is unchecked: a name must belong to a Label directly
    // under layout.
    auto label
        = [&](const char* name) { return static_cast<engine::Label*>(layout->getChildByName(name))->getString(); };
    EXPECT_EQ(label("NameLabel"), "建物49");
    EXPECT_EQ(label("LevelLabel"), "Lv.1");
    EXPECT_EQ(label("PlusCatLabel"), "+1人");
    char expected[32];
    // Minutes and seconds, two digits each: a cycle of 125 s would read あと02:05, and one second
    // later あと02:04.
    std::snprintf(expected, sizeof expected, "あと%02d:%02d", cycle / 60, cycle % 60);
    EXPECT_EQ(label("TimeLabel"), expected);
    advance(1.0);
    std::snprintf(expected, sizeof expected, "あと%02d:%02d", (cycle - 1) / 60, (cycle - 1) % 60);
    EXPECT_EQ(label("TimeLabel"), expected) << "the countdown follows the building";
    shot("1-detail");

    // One coin short: the alert, nothing spent.
    auto cost = next();
    int price = kesh::Row::getInt(cost, "price");
    int wood = kesh::Row::getInt(cost, "need_wood");
    std::string material = kesh::Row::getString(cost, "material_id");
    int materials = kesh::Row::getInt(cost, "material_number");
    // Wood and material are set to exactly what is needed, so the missing coin alone must cause
    // the alert.
    setCoins(price - 1);
    UD::saveInt("wood", wood);
    // The key is built from the material's id; m_2, for example, gives material_m_2_number.
    UD::saveInt(("material_" + material + "_number").c_str(), materials);
    // This button in the detail merely opens the level-up popup. The button of the same name
    // inside that popup is the one that pays.
    ASSERT_TRUE(tap(detail + "Node[0]/LevelUpButton"));
    advance(0.1);
    ASSERT_FALSE(findAll("LevelUpLayer").empty()) << dumpTree();
    shot("2-level-up");
    ASSERT_TRUE(tap(kTown + "LevelUpLayer[0]/Node[0]/LevelUpButton"));
    advance(0.1);
    ASSERT_FALSE(findAll("AlertLayer").empty());
    shot("3-level-up-short");
    EXPECT_EQ(coins(), price - 1);
    EXPECT_EQ(UD::loadInt("building_49_level"), 1);
    EXPECT_EQ(UD::loadInt("wood"), wood);
    // The alert holds the popup's buttons until it is closed.
    ASSERT_TRUE(tap(kTown + "LevelUpLayer[0]/AlertLayer[0]/Node[0]/CloseButton"));
    advance(0.1);
    EXPECT_TRUE(findAll("AlertLayer").empty());

    // Exactly enough: all of it is spent, the level rises and the town reaches rank 3.
    setCoins(price);
    ASSERT_TRUE(tap(kTown + "LevelUpLayer[0]/Node[0]/LevelUpButton"));
    advance(0.1);
    EXPECT_EQ(UD::loadInt("building_49_level"), 2);
    // With exactly the price in hand, a balance of zero proves that neither too much nor too
    // little was taken. The wood and the material are checked the same way.
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(UD::loadInt("wood"), 0);
    EXPECT_EQ(UD::loadInt(("material_" + material + "_number").c_str()), 0);
    EXPECT_TRUE(findAll("LevelUpLayer").empty());
    EXPECT_EQ(building(49)->getLevel(), 2);
    EXPECT_EQ(findAll("RankUpLayer").size(), 1u);
    EXPECT_EQ(labelText(kTown + "Header/RankLabel"), "3");
    EXPECT_EQ(findAll("BuildingDetailLayer").size(), 1u) << "a fresh detail for the new level";
    advance(1.0);
    shot("4-rank-up");
    ASSERT_TRUE(tap(kTown + "RankUpLayer[0]/Node[0]/CloseButton"));
    advance(0.1);
    EXPECT_TRUE(findAll("RankUpLayer").empty());
    // The detail was rebuilt for the new level; without this the label lambda would still read the
    // old layout.
    layout = tryFind(kTown + "BuildingDetailPop")->getChildren().back();
    EXPECT_EQ(label("LevelLabel"), "Lv.2");
    shot("5-detail-level-2");
    // Refreshes the header with the rank unchanged. The banner depends on a change of rank, not on
    // the refresh itself.
    town()->updateHeader();
    advance(0.1);
    EXPECT_TRUE(findAll("RankUpLayer").empty()) << "one banner per change";
}

// Up to 10 points of movement is still a tap; more is a drag. Only the middle 80 % of a
// building answers.
TEST_F(LevelUpTown, ATapMayWanderTenPointsAndOnlyTheBuildingsMiddleAnswers)
{
    enterIsland();
    auto at = centreOf(building(49));
    drag(at.x, at.y, at.x + 8, at.y, 0.1);
    advance(0.1);
    ASSERT_EQ(findAll("BuildingDetailLayer").size(), 1u) << "8 points: a tap";
    // The detail has to be closed before the next drag, whose check expects no detail layer at
    // all.
    ASSERT_TRUE(tap(kTown + "BuildingDetailPop/Node[0]/CloseButton"));
    advance(0.1);
    ASSERT_TRUE(findAll("BuildingDetailLayer").empty());

    auto offset = town()->getScrollView()->getContentOffset();
    // Starts from the same point as before, which still lies on building 49 because a tap does not
    // move the map.
    drag(at.x, at.y, at.x + 11, at.y, 0.1);
    advance(0.1);
    EXPECT_TRUE(findAll("BuildingDetailLayer").empty()) << "11 points: a drag";
    EXPECT_NE(town()->getScrollView()->getContentOffset(), offset) << "the map was dragged";

    // Near the edge of the picture, outside its middle 80 %.
    auto* b = building(49);
    const auto& size = b->getContentSize();
    // The middle 80 % runs from 10 % to 90 % of the width, so 5 % falls outside although the
    // height is central. The point is computed now because the drag has moved the map.
    auto edge = b->convertToWorldSpace(engine::Vec2(size.width * 0.05f, size.height / 2));
    tapAt(edge.x, edge.y);
    advance(0.1);
    EXPECT_TRUE(findAll("BuildingDetailLayer").empty());
}

// Skips the first help and buys no buildings, so the wood starts at the 100 that the reward check
// builds on.
class MissionTown : public TownScenario {
protected:
    void seedTown() override { UD::saveBool("help_1", true); }
};

TEST_F(MissionTown, ACatTellsItsMissionAndPaysWhenItIsSolved)
{
    enterIsland();
    auto* map = town()->getMapLayer();
    auto* cat = map->findChara(1);
    ASSERT_NE(cat, nullptr) << dumpTree();
    // The cat and its mark carry different tags, 2101 and 3101. The mark is looked up by its tag
    // again after the mission is solved.
    EXPECT_EQ(cat->getTag(), 2101);
    EXPECT_NE(map->getObjectLayer()->getChildByTag(3101), nullptr) << "its mark";
    int coinsBefore = coins();
    int diamondsBefore = diamonds();
    shot("1-mission-cats");

    tapNode(cat);
    advance(0.1);
    ASSERT_FALSE(findAll("MissionSerifLayer").empty()) << dumpTree();
    // The mission counts as discovered from the tap on, before its speech has been read.
    EXPECT_TRUE(UD::loadBool("mission_1_discover"));
    advance(0.2);
    shot("1b-speech");
    EXPECT_EQ(readSpeech(), 2) << "two pages, each shown whole";
    ASSERT_NE(tryFind(kTown + "MissionLayer"), nullptr) << dumpTree();
    EXPECT_EQ(tryFind(kTown + "MissionLayer")->getLocalZOrder(), 5);

    const std::string popup = kTown + "MissionLayer/Node[0]/";
    EXPECT_EQ(labelText(popup + "TitleLabel"), "ミッション1");
    EXPECT_EQ(labelText(popup + "ItemNeedNumberLabel1"), "1個");
    EXPECT_EQ(labelText(popup + "ItemOwnNumberLabel1"), "(所持0個)");
    // The third slot exists but is hidden when a mission needs fewer things, so the node can be
    // looked up without a null check.
    EXPECT_FALSE(tryFind(popup + "ItemSprite3")->isVisible()) << "mission 1 needs two things";
    shot("1c-mission");
    // Too few: the alert, nothing spent; then exactly enough, all of it spent.
    UD::saveInt("material_m_1_number", 1);
    // One of the two materials is still missing. The one in stock must stay untouched, so
    // everything has to be checked before anything is taken.
    ASSERT_TRUE(tap(popup + "SolveButton"));
    advance(0.1);
    ASSERT_TRUE(tap(kTown + "MissionLayer/AlertLayer[0]/Node[0]/CloseButton"));
    advance(0.1);
    EXPECT_EQ(UD::loadInt("material_m_1_number"), 1);
    EXPECT_FALSE(UD::loadBool("mission_1_clear"));
    // Stored while the popup is open: the second attempt has to read the current stock and not the
    // numbers the popup was opened with.
    UD::saveInt("material_m_2_number", 1);
    ASSERT_TRUE(tap(popup + "SolveButton"));
    advance(0.1);
    EXPECT_EQ(UD::loadInt("material_m_1_number"), 0);
    EXPECT_EQ(UD::loadInt("material_m_2_number"), 0);
    EXPECT_EQ(tryFind(kTown + "MissionLayer"), nullptr);
    EXPECT_EQ(map->getObjectLayer()->getChildByTag(3101), nullptr) << "the mark goes";
    ASSERT_FALSE(findAll("MissionSerifLayer").empty());
    advance(0.1);
    tapAt(320, 450);
    advance(0.05);
    // 25 coins fly as three icons 0.1 s apart; 3 diamonds as three, the first showing them all.
    EXPECT_EQ(findAll("CoinSprite").size(), 3u);
    EXPECT_EQ(findAll("DiamondSprite").size(), 3u);
    // Starts with the value before the reward and grows by one entry per change, so it records the
    // steps of the count and not just its end.
    std::vector<int> shownCoins { town()->getShownCoin() };
    int firstDiamonds = -1;
    // The limit of 600 frames ends the loop if an icon never goes away. Stepping one frame at a
    // time keeps arrivals 0.1 s apart from merging into one change.
    for (int frame = 0; frame < 600 && !findAll("CoinSprite").empty(); ++frame) {
        if (frame == 6)
            shot("2-reward-in-flight");
        frames(1);
        if (town()->getShownCoin() != shownCoins.back())
            shownCoins.push_back(town()->getShownCoin());
        // The -1 marks that no change has been seen yet, so later changes do not overwrite the
        // first.
        if (firstDiamonds < 0 && town()->getShownDiamond() != diamondsBefore)
            firstDiamonds = town()->getShownDiamond();
    }
    // 25 coins on three icons arrive as 10, 10 and the remaining 5.
    EXPECT_EQ(shownCoins, (std::vector<int> { coinsBefore, coinsBefore + 10, coinsBefore + 20, coinsBefore + 25 }));
    EXPECT_EQ(firstDiamonds, diamondsBefore + 3);
    auto mission = kesh::GameData::getInstance()->getMissionInfo(1);
    EXPECT_EQ(coins(), coinsBefore + kesh::Row::getInt(mission, "reward_coin"));
    EXPECT_EQ(UD::loadInt("wood"), 100 + kesh::Row::getInt(mission, "reward_wood"));
    EXPECT_EQ(diamonds(), diamondsBefore + 3);
    EXPECT_TRUE(UD::loadBool("mission_1_clear"));
    // Gives the solved mission's cat time to leave and the one of the next mission time to appear.
    advance(4);
    EXPECT_EQ(labelText(kTown + "BackTo/DiamondLabel"), std::to_string(diamondsBefore + 3));
    EXPECT_EQ(map->findChara(1), nullptr) << "the cat has left";
    EXPECT_NE(map->findChara(4), nullptr) << "mission 4 follows mission 1";
}

// The popup calls back for a mission whose cat is no longer on the map: the items are gone,
// so the reward still comes (from the middle of the screen) and the mission is cleared.
TEST_F(MissionTown, ASolvedMissionPaysEvenWithoutItsCat)
{
    enterIsland();
    int coinsBefore = coins();
    // Calls the town directly, without popup or materials, as if the popup had already taken the
    // items.
    town()->onMissionClear(9);
    advance(0.1);
    EXPECT_TRUE(logContains("the reward flies from the centre of the screen"));
    EXPECT_TRUE(UD::loadBool("mission_9_clear"));
    EXPECT_EQ(
        coins(), coinsBefore + kesh::Row::getInt(kesh::GameData::getInstance()->getMissionInfo(9), "reward_coin"));
}

// Needs no fixture: getIconCount is static and works without a town.
TEST(TownRewards, IconsOfAGain)
{
    struct Case {
        int amount, icons, step;
    };
    // An icon stands for 10 until 30 icons are reached; beyond that the step grows instead. The
    // values fit amount / 10 + 1 in whole numbers: 25 gives 3 and 299 gives 30. For 300 that would
    // be 31, so it stays at 30 icons with a step of 300 / 30 + 1 = 11. An amount of 0 still gets
    // one icon.
    const Case cases[] = { { 0, 1, 10 }, { 5, 1, 10 }, { 25, 3, 10 }, { 289, 29, 10 }, { 299, 30, 10 }, { 300, 30, 11 },
        { 1000, 30, 34 } };
    for (const auto& c : cases) {
        // Reset for each case, so a step left over from the case before cannot pass for a result;
        // the function has to write it every time.
        int step = 0;
        EXPECT_EQ(TownScene::getIconCount(c.amount, step), c.icons) << c.amount;
        EXPECT_EQ(step, c.step) << c.amount;
    }
}

} // namespace
