// Visits of the arena in the current period: each kind from home (the score reaches the
// server before the rankings, the cover goes once the four loads are in, the frame's and the
// tabs' ranks), a tab reload watched under a held-back answer, and the way back home.
#include "ArenaScenario.h"

#include "gacha_shop/Gacha.h"
#include "gacha_shop/ShopLayer.h"
#include "home/HelpLayer.h"

#include "engine/scene/Sprite.h"

namespace {

struct KindCase {
    int kind;
    const char* screen;  // analytics path
    const char* nowKey;  // the frame's rank
    const char* tabName; // the kind's own tab
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.kind;
}

class ArenaVisit : public ArenaScenario, public ::testing::WithParamInterface<KindCase> {
protected:
    int startKind() const override { return GetParam().kind; }
};

TEST_P(ArenaVisit, UploadsThenLoadsFourRankingsUnderTheCover)
{
    const KindCase& c = GetParam();
    ASSERT_TRUE(reachHome()) << dumpTree();
    shot("1-home");
    hosttest::callHost<void>("clearReceived", "()V");
    ASSERT_TRUE(openArena()) << dumpTree();
    shot("2-arena");

    EXPECT_FALSE(covered()) << dumpTree();
    for (const char* tab : {"arenaWeeklyButton", "arenaDailyButton", "arenaPVPButton"})
        EXPECT_TRUE(tabEnabled(tab)) << tab;
    EXPECT_FALSE(tabEnabled("arenaRaidButton"));
    // A rank above 0 means the server counted the score the screen sent before it asked.
    const int rank = UD::loadInt(c.nowKey);
    EXPECT_GT(rank, 0);
    EXPECT_EQ(labelText("Arena[0]/arenaFrame/rankText"), text(38, {rank}));
    EXPECT_EQ(labelText("Arena[0]/" + std::string(c.tabName) + "/rankText"), text(38, {rank}));
    EXPECT_EQ(labelText("Arena[0]/arenaFrame/crystal"), text(36, {userParameter("crystal")}));
    EXPECT_EQ(labelText("Arena[0]/arenaFrame/periodText"), arena()->getPeriod(false));
    std::string background = find("Arena[0]/arenaBG")->getDumpDetail();
    if (c.kind == 1) {
        int day = UD::loadInt("DayOfWeekID");
        EXPECT_GE(day, 1);
        EXPECT_NE(background.find("bg_arena_daily" + std::to_string(day) + ".png"), std::string::npos) << background;
    } else {
        EXPECT_NE(background.find(c.kind == 3 ? "bg_arena_vs.png" : "bg_arena.png"), std::string::npos) << background;
    }
    auto calls = hosttest::receivedCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), std::string("doFunctionWithArg|GAIScreen|") + c.screen + "|||"),
              calls.end());
    EXPECT_TRUE(alerts().empty());

    ASSERT_TRUE(tap("Arena[0]/footerBG/backButton"));
    EXPECT_TRUE(waitForSettled("Main", 3));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArenaVisit,
                         ::testing::Values(KindCase{1, "/arena/daily", "RankingNowDaily", "arenaDailyButton"},
                                           KindCase{2, "/arena/", "RankingNow", "arenaWeeklyButton"},
                                           KindCase{3, "/arena/pvp", "RankingNowPVP", "arenaPVPButton"}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::to_string(info.param.kind);
                         });

class ArenaTabs : public ArenaScenario { };

// The first load held back by the server: the daily screen stands under its cover, with its
// tabs disabled, until the last of its loads is in.
TEST_F(ArenaTabs, ATabReloadsItsKindUnderTheCoverUntilTheFourthLoad)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    Arena* weekly = arena();
    ASSERT_TRUE(control("fault=slow&count=1"));
    setWaitForBackgroundTasks(false);
    ASSERT_TRUE(tap("Arena[0]/arenaDailyButton"));
    frames(1);
    ASSERT_NE(arena(), nullptr);
    EXPECT_NE(arena(), weekly);
    EXPECT_EQ(Common::getInstance()->mArenaMode, 1);
    ASSERT_TRUE(covered()) << dumpTree();
    EXPECT_EQ(labelText("Arena[0]/loading/LayerColor[0]/loadingText"), text(129));
    shot("1-cover");
    // A touch where the present button lies reaches the cover, not the button.
    engine::Node* present = find("Arena[0]/arenaFrame/presentButton");
    const engine::Vec2 at = present->convertToWorldSpace(
        engine::Vec2(present->getContentSize().width / 2, present->getContentSize().height / 2));
    tapAt(at.x, at.y);
    EXPECT_EQ(tryFind("Arena[0]/rewardLayer"), nullptr) << "the cover lets a touch through";
    bool uncoveredEarly = false;
    ASSERT_TRUE(waitRealTime([&] {
        const bool allIn = tabEnabled("arenaWeeklyButton") && tabEnabled("arenaDailyButton") && tabEnabled("arenaPVPButton");
        if (!covered() && !allIn)
            uncoveredEarly = true;
        return !covered();
    }, 15)) << dumpTree();
    setWaitForBackgroundTasks(true);
    EXPECT_FALSE(uncoveredEarly);
    EXPECT_GT(UD::loadInt("RankingNowDaily"), 0);
    advance(0.2);
    shot("2-daily");
}

// A tab pressed while its own kind is shown builds that kind anew.
TEST_F(ArenaTabs, TheShownKindsTabRebuildsIt)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    Arena* first = arena();
    ASSERT_TRUE(tap("Arena[0]/arenaWeeklyButton"));
    advance(0.2);
    ASSERT_NE(arena(), nullptr);
    EXPECT_NE(arena(), first);
    EXPECT_EQ(Common::getInstance()->mArenaMode, 2);
    EXPECT_FALSE(covered());
    EXPECT_TRUE(tabEnabled("arenaWeeklyButton"));
}

} // namespace

namespace {

class ArenaWays : public ArenaScenario { };

// The arena's ways out and the overlays it opens, and home's town tab.
TEST_F(ArenaWays, GachaShopHelpAndTheTownTab)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(tap("Arena[0]/arenaFrame/itemButton"));
    advance(0.1);
    auto shops = findAll("ShopLayer");
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getLocalZOrder(), Arena::OVERLAY_Z);
    EXPECT_EQ(static_cast<ShopLayer*>(shops[0])->getMode(), 3);
    ASSERT_TRUE(tap("Arena[0]/ShopLayer[0]/LayerColor[0]/footerBG/back"));
    advance(0.1);
    EXPECT_TRUE(findAll("ShopLayer").empty());

    ASSERT_TRUE(tap("Arena[0]/footerBG/helpButton"));
    advance(0.1);
    auto help = findAll("HelpLayer");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(static_cast<HelpLayer*>(help[0])->getPage(), 7);
    shot("1-help");
    ASSERT_TRUE(tap("Arena[0]/HelpLayer[0]/footerBG/backButton"));
    advance(0.1);

    ASSERT_TRUE(tap("Arena[0]/arenaFrame/gachaButton"));
    ASSERT_TRUE(waitFor([&] { return !findAll("Gacha").empty() && !engine::Director::getInstance()->getTransition(); }, 3));
    EXPECT_EQ(static_cast<Gacha*>(findAll("Gacha")[0])->getKind(), 3);
    ASSERT_TRUE(tap("Gacha[0]/footer/back"));
    ASSERT_TRUE(reachHome());

    UD::saveString("CurrentBGM", "bgm_back");
    ASSERT_TRUE(tap("Main[0]/townTab"));
    advance(0.1);
    EXPECT_FALSE(findAll("BootScene").empty()) << dumpTree();
    EXPECT_EQ(UD::loadString("CurrentBGM"), "");
}

} // namespace
