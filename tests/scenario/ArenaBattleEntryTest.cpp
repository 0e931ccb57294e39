// The arena's tickets and battle entry through the harness, with the dev server's boards: the
// ticket strip and its clock, the recovery popup, the normal, auto and PVP battles into the
// battle scene with the rows before and after, and the restart popup for an opponent's
// character the local table lacks.
#include "ArenaScenario.h"

#include "gacha_shop/ShopLayer.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {

// The usual order in these tests is home first, then setTickets, then the arena, because the first
// build of the arena has to find the written row. Afterwards three things are compared: what the
// screen shows, what the row holds and what the host was sent.
class ArenaEntry : public ArenaScenario {
protected:
    void seed(const std::string& dir) override
    {
        ArenaScenario::seed(dir);
        // Set after the base seed, so nothing done there can replace it. The lambda reads mNow
        // through the fixture: a test assigns the field and the next reading of the clock already
        // gives the new time.
        engine::setClock([this] { return mNow; });
    }

    // The ticket row and the diamonds, the clock `consumedAgo` seconds before now.
    static void setTickets(int stamina, int consumedAgo, int diamonds)
    {
        // The time counts back from kNow, not from mNow, so moving the test's clock does not
        // change what is written. The ASSERT sits in a void helper: a failed write fails the test
        // but returns only from here, and the caller runs on.
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(
            "user_parameter",
            "stamina = " + std::to_string(stamina) + ", stamina_consumed_time = " + std::to_string(kNow - consumedAgo)
                + ", diamond = " + std::to_string(diamonds),
            "id = 1"));
    }
    // Goes by the picture's file name in each icon's dump text. There are three icons, so five
    // stored tickets still count as 3 here, and the stored number needs its own check through
    // userParameter.
    int litIcons() const
    {
        int lit = 0;
        for (int i = 0; i < 3; ++i)
            if (find("Arena[0]/staminaLayer/staminaIcon" + std::to_string(i))->getDumpDetail().find("icon_stamina.png")
                != std::string::npos)
                ++lit;
        return lit;
    }
    bool enabled(const std::string& path) const
    {
        // A missing node, a node of another type and a disabled button all give false, so an
        // EXPECT_FALSE on this alone does not prove that the button is there.
        auto* button = dynamic_cast<engine::ui::Button*>(tryFind("Arena[0]/" + path));
        return button && button->isEnabled();
    }
    // The clock counts as running while updateStamina is scheduled. The arena is dereferenced, so
    // it has to be open.
    bool clockRuns() const { return arena()->isScheduled(schedule_selector(Arena::updateStamina)); }
    std::string countdown() const { return labelText("Arena[0]/staminaLayer/remainingTimeText"); }
    static bool sent(const std::string& action)
    {
        // The whole recorded call has to match, so an action that merely begins the same is not
        // taken for this one. The tests clear the list just before the press they watch; otherwise
        // an earlier call could satisfy the check.
        auto calls = hosttest::receivedCalls();
        return std::find(calls.begin(), calls.end(), "doFunctionWithArg|GAIEvent|arena|" + action + "||") != calls.end();
    }
    // Into the battle scene, its fade over; true when the battle is the auto one.
    bool reachFight() { return waitForSettled("Fight", 3); }
    // Tells the modes apart by the seconds text. Without a battle scene it is false as well, so it
    // means something only after reachFight.
    bool autoFight() const { return tryFind("Fight[0]/autoBattleSecondsText") != nullptr; }
    static int pvpValue(const std::string& column) { return rowValue(3, column); }

    // Stands still until a test assigns it, which is what makes exact countdowns such as 8:20
    // possible.
    std::time_t mNow = kNow;
};

// A row as written before the arena opens, then what must be seen and stored after it. Both "ago"
// fields count back from kNow; they differ only where tickets came due on opening.
struct StripCase {
    const char* what;
    int stamina;
    int consumedAgo;
    int diamonds;
    int lit;
    const char* countdown;
    bool plus;
    bool battle;
    bool autoBattle;
    int storedStamina;
    int storedConsumedAgo;
};

// GoogleTest finds this overload by the argument's type and prints the name in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const StripCase& c, std::ostream* os)
{
    *os << c.what;
}

// WithParamInterface brings GetParam but no second test base, so plain and parameterized tests can
// share the ArenaEntry fixture.
class ArenaStrip : public ArenaEntry, public ::testing::WithParamInterface<StripCase> { };

TEST_P(ArenaStrip, ShowsTheTicketsAddsTheDueOnesAndCountsDown)
{
    const StripCase& c = GetParam();
    ASSERT_TRUE(reachHome());
    setTickets(c.stamina, c.consumedAgo, c.diamonds);
    ASSERT_TRUE(openArena());
    shot("strip");
    EXPECT_EQ(litIcons(), c.lit);
    EXPECT_EQ(countdown(), c.countdown);
    // With three icons lit there is nothing left to count, so the update must not stay scheduled.
    EXPECT_EQ(clockRuns(), c.lit < 3);
    EXPECT_EQ(enabled("staminaLayer/plusButton"), c.plus);
    EXPECT_EQ(enabled("battleButtonsLayer/normalBattleButton"), c.battle);
    EXPECT_EQ(enabled("battleButtonsLayer/autoBattleButton"), c.autoBattle);
    // Due tickets are written back, not just shown. For 0 tickets spent 1500 s ago, two spans of
    // 600 s are over: 2 is stored, the time moves on by 1200 s to 300 s ago, and the 300 s left of
    // the third span read 5:00.
    EXPECT_EQ(userParameter("stamina"), c.storedStamina);
    EXPECT_EQ(userParameter("stamina_consumed_time"), kNow - c.storedConsumedAgo);
    EXPECT_EQ(labelText("Arena[0]/battleButtonsLayer/autoBattleButton/autoSecondsText"), "20");
    EXPECT_FLOAT_EQ(Common::getInstance()->mAutoBattleSeconds, 20.f);
}

// The cases sit at the edges of the button rules: the plus needs fewer than three tickets and a
// diamond, the battle button one ticket, the auto button three. A stored 5 is not cut to 3. One
// ticket spent 100 s ago leaves 500 s, shown as 8:20.
INSTANTIATE_TEST_SUITE_P(
    Hands, ArenaStrip,
    ::testing::Values(StripCase{"full", 3, 5000, 5, 3, "0:00", false, true, true, 3, 5000},
                      // Two tickets come, the clock moving 600 s for each.
                      StripCase{"none_1500s_ago", 0, 1500, 5, 2, "5:00", true, true, false, 2, 300},
                      StripCase{"stored_5", 5, 0, 5, 3, "0:00", false, true, true, 5, 0},
                      StripCase{"one_no_diamond", 1, 100, 0, 1, "8:20", false, true, false, 1, 100},
                      StripCase{"none_just_spent", 0, 0, 3, 0, "10:00", true, false, false, 0, 0}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.what); });

// The countdown follows the clock, not the ticks: set back it grows, and when it runs out the
// ticket is written and the strip stands full.
TEST_F(ArenaEntry, TheCountdownFollowsTheClockAndItsEndAddsTheTicket)
{
    ASSERT_TRUE(reachHome());
    setTickets(2, 0, 0); // spent from a full hand just now
    ASSERT_TRUE(openArena());
    EXPECT_EQ(countdown(), "10:00");
    // The spent time now lies 300 s ahead of the clock, so the wait is 600 + 300 = 900 s, or
    // 15:00. Only the clock went back; the frames still run forward.
    mNow = kNow - 300;
    advance(1.1);
    EXPECT_EQ(countdown(), "15:00");
    mNow = kNow + 599;
    advance(1.1);
    EXPECT_EQ(countdown(), "0:01");
    EXPECT_EQ(litIcons(), 2);
    // The edge is exact: at 599 s a second is left and no ticket comes, at 600 s it does. The
    // stored time moves on by the full span although the hand is now full, and the auto button
    // wakes without reopening the arena.
    mNow = kNow + 600;
    advance(1.1);
    EXPECT_EQ(litIcons(), 3);
    EXPECT_EQ(countdown(), "0:00");
    EXPECT_FALSE(clockRuns());
    EXPECT_TRUE(enabled("battleButtonsLayer/autoBattleButton"));
    EXPECT_EQ(userParameter("stamina"), 3);
    EXPECT_EQ(userParameter("stamina_consumed_time"), kNow + 600);
}

struct RecoveryCase {
    const char* what;
    int diamondsAtPress; // diamonds spent elsewhere while the popup stands
    const char* button;
    int tickets;
    int diamonds;
};

void PrintTo(const RecoveryCase& c, std::ostream* os)
{
    *os << c.what;
}

class ArenaRecovery : public ArenaEntry, public ::testing::WithParamInterface<RecoveryCase> { };

TEST_P(ArenaRecovery, BuysThreeTicketsForOneDiamond)
{
    const RecoveryCase& c = GetParam();
    ASSERT_TRUE(reachHome());
    // One diamond is enough to enable the plus button and is also the price the popup names.
    setTickets(1, 100, 1);
    ASSERT_TRUE(openArena());
    hosttest::callHost<void>("clearReceived", "()V");
    ASSERT_TRUE(tap("Arena[0]/staminaLayer/plusButton"));
    advance(0.1);
    EXPECT_TRUE(sent("arena_recovery"));
    const std::string popup = "Arena[0]/staminaConfirmationPopup";
    auto* layer = dynamic_cast<engine::LayerColor*>(tryFind(popup));
    ASSERT_NE(layer, nullptr) << dumpTree();
    EXPECT_EQ(layer->getLocalZOrder(), Arena::OVERLAY_Z);
    // Opacity 0 means the layer does not darken what is behind it, unlike the restart popup, which
    // stands at 128.
    EXPECT_EQ(layer->getOpacity(), 0) << "the recovery popup dims the screen";
    EXPECT_EQ(labelText(popup + "/frame/titleText"), text(71));
    EXPECT_EQ(labelText(popup + "/frame/messageText"), text(72, {1}));
    EXPECT_EQ(labelText(popup + "/frame/diamondBG/diamond"), "1");
    shot("recovery-popup");

    // The popup has already shown 1 when the row changes. Yes has to go by the diamonds stored at
    // the press; trusting the number on the popup would hand out tickets for nothing in the case
    // with 0.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData(
        "user_parameter", "diamond = " + std::to_string(c.diamondsAtPress), "id = 1"));
    ASSERT_TRUE(tap(popup + "/frame/" + c.button));
    advance(0.1);
    EXPECT_EQ(tryFind(popup), nullptr);
    // Yes fills the hand up to three and does not add three: 1 becomes 3, not 4. With no diamond
    // left, or on no, the ticket count stays at 1 and the clock goes on running.
    EXPECT_EQ(userParameter("stamina"), c.tickets);
    EXPECT_EQ(userParameter("diamond"), c.diamonds);
    EXPECT_EQ(litIcons(), c.tickets);
    EXPECT_EQ(clockRuns(), c.tickets < 3);
}

INSTANTIATE_TEST_SUITE_P(Answers, ArenaRecovery,
                         ::testing::Values(RecoveryCase{"yes", 1, "yesButton", 3, 0},
                                           RecoveryCase{"yes_without_diamond", 0, "yesButton", 1, 0},
                                           RecoveryCase{"no", 1, "noButton", 1, 1}),
                         [](const ::testing::TestParamInfo<RecoveryCase>& info) { return std::string(info.param.what); });

TEST_F(ArenaEntry, TheRecoverysPlusOpensTheDiamondShop)
{
    ASSERT_TRUE(reachHome());
    setTickets(0, 0, 2);
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(tap("Arena[0]/staminaLayer/plusButton"));
    advance(0.1);
    ASSERT_TRUE(tap("Arena[0]/staminaConfirmationPopup/frame/diamondBG/plusButton"));
    advance(0.1);
    // The popup has to be gone once the shop is up, and the detour costs nothing: tickets and
    // diamonds stay as set.
    EXPECT_EQ(tryFind("Arena[0]/staminaConfirmationPopup"), nullptr);
    auto shops = findAll("ShopLayer");
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getLocalZOrder(), Arena::OVERLAY_Z);
    EXPECT_EQ(static_cast<ShopLayer*>(shops[0])->getMode(), 1);
    EXPECT_EQ(userParameter("stamina"), 0);
    EXPECT_EQ(userParameter("diamond"), 2);
}

// The stamina is what the hand holds before the press and tickets what is left after it. The
// action is the exact name the host must receive, which differs between daily and weekly.
struct BattleCase {
    const char* what;
    int kind;
    const char* button;
    int stamina;
    const char* action;
    int tickets;
    bool clockRestarted; // else it stays where it was
    bool autoMode;
};

void PrintTo(const BattleCase& c, std::ostream* os)
{
    *os << c.what;
}

class ArenaBattle : public ArenaEntry, public ::testing::WithParamInterface<BattleCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the harness may ask for
    // the kind at any point of the set-up.
    int startKind() const override { return GetParam().kind; }
};

TEST_P(ArenaBattle, SpendsTicketsAndFadesIntoTheBattle)
{
    const BattleCase& c = GetParam();
    ASSERT_TRUE(reachHome());
    setTickets(c.stamina, 200, 0);
    // The seconds come from the arena table for the daily kind too. 35 differs from the 20 seen in
    // the strip tests, so a fixed value could not pass.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena", "auto_battle_seconds = 35", "id = 1"));
    ASSERT_TRUE(openArena());
    EXPECT_EQ(labelText("Arena[0]/battleButtonsLayer/autoBattleButton/autoSecondsText"), "35");
    EXPECT_FLOAT_EQ(Common::getInstance()->mAutoBattleSeconds, 35.f);
    shot("before");
    hosttest::callHost<void>("clearReceived", "()V");
    ASSERT_TRUE(tap("Arena[0]/battleButtonsLayer/" + std::string(c.button)));
    ASSERT_TRUE(reachFight()) << dumpTree();
    EXPECT_EQ(autoFight(), c.autoMode);
    EXPECT_TRUE(sent(c.action));
    EXPECT_EQ(userParameter("stamina"), c.tickets);
    // Spending from a full hand starts the recovery now. With 2 tickets a recovery is already 200
    // s old and has to keep its start, or each battle would push the next ticket further away.
    EXPECT_EQ(userParameter("stamina_consumed_time"), c.clockRestarted ? kNow : kNow - 200);
    shot("fight");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ArenaBattle,
    ::testing::Values(BattleCase{"daily_full", 1, "normalBattleButton", 3, "arenadaily_battle", 2, true, false},
                      BattleCase{"weekly_full", 2, "normalBattleButton", 3, "arena_battle", 2, true, false},
                      BattleCase{"weekly_partial", 2, "normalBattleButton", 2, "arena_battle", 1, false, false},
                      BattleCase{"daily_auto", 1, "autoBattleButton", 3, "arenadaily_auto", 0, true, true},
                      BattleCase{"weekly_auto", 2, "autoBattleButton", 3, "arena_auto", 0, true, true}),
    [](const ::testing::TestParamInfo<BattleCase>& info) { return std::string(info.param.what); });

// Two tickets: the auto button stands disabled and a press spends nothing and counts nothing.
TEST_F(ArenaEntry, TheAutoButtonWithTwoTicketsDoesNothing)
{
    ASSERT_TRUE(reachHome());
    setTickets(2, 200, 0);
    ASSERT_TRUE(openArena());
    hosttest::callHost<void>("clearReceived", "()V");
    EXPECT_FALSE(enabled("battleButtonsLayer/autoBattleButton"));
    // The result of tap is left unchecked because the button is disabled. The 1.5 s after it give
    // a wrongly started battle time to change the scene.
    tap("Arena[0]/battleButtonsLayer/autoBattleButton");
    advance(1.5);
    EXPECT_EQ(sceneName(), "Arena");
    EXPECT_FALSE(sent("arena_auto"));
    EXPECT_EQ(userParameter("stamina"), 2);
    EXPECT_EQ(userParameter("stamina_consumed_time"), kNow - 200);
}

class ArenaPvpEntry : public ArenaEntry {
protected:
    int startKind() const override { return 3; }
};

// Point before and after the press, and the flag expected after it. A battle takes one point but
// never goes below 0: 4 becomes 3, 0 stays 0 and raises the flag.
struct PvpCase {
    int point;
    int newPoint;
    bool zeroFlag;
};

void PrintTo(const PvpCase& c, std::ostream* os)
{
    *os << c.point;
}

class ArenaPvpBattle : public ArenaPvpEntry, public ::testing::WithParamInterface<PvpCase> { };

TEST_P(ArenaPvpBattle, BooksTheLossAndTakesAPointBeforeTheFight)
{
    const PvpCase& c = GetParam();
    ASSERT_TRUE(reachHome());
    setTickets(3, 200, 0);
    ASSERT_TRUE(WXSqlite::getInstance()->updateData(
        "arena_pvp", "point = " + std::to_string(c.point) + ", win = 2, lose = 1", "id = 1"));
    // Stored as the opposite of the expected value, so the check at the end passes only if the
    // press wrote the flag.
    UD::saveBool("PVPPointZeroFlag", !c.zeroFlag);
    ASSERT_TRUE(openArena());
    EXPECT_EQ(labelText("Arena[0]/battleButtonsLayer/statsBG/userNameText"), text(124));
    EXPECT_EQ(labelText("Arena[0]/battleButtonsLayer/statsBG/recordText"), text(126, {2, 1, c.point}));
    EXPECT_EQ(tryFind("Arena[0]/battleButtonsLayer/autoBattleButton"), nullptr);
    shot("pvp");
    hosttest::callHost<void>("clearReceived", "()V");
    ASSERT_TRUE(tap("Arena[0]/battleButtonsLayer/normalBattleButton"));
    ASSERT_TRUE(reachFight()) << dumpTree();
    EXPECT_FALSE(autoFight());
    EXPECT_TRUE(sent("arenapvp_battle"));
    // A PVP battle costs all three tickets. The rows are read as the fight begins, so the loss and
    // the point are booked on entry and not from the result: lose goes from 1 to 2 while win
    // stays.
    EXPECT_EQ(userParameter("stamina"), 0);
    EXPECT_EQ(userParameter("stamina_consumed_time"), kNow);
    EXPECT_EQ(pvpValue("point"), c.newPoint);
    EXPECT_EQ(pvpValue("lose"), 2);
    EXPECT_EQ(pvpValue("win"), 2);
    EXPECT_EQ(UD::loadBool("PVPPointZeroFlag"), c.zeroFlag);
}

INSTANTIATE_TEST_SUITE_P(Points, ArenaPvpBattle, ::testing::Values(PvpCase{0, 0, true}, PvpCase{4, 3, false}),
                         [](const ::testing::TestParamInfo<PvpCase>& info) {
                             return "point" + std::to_string(info.param.point);
                         });

// The battle button waits for the opponents and for three tickets.
TEST_F(ArenaPvpEntry, TheBattleButtonWaitsForTheOpponentsAndThreeTickets)
{
    struct Case {
        int tickets;
        bool afterLoad;
    };
    ASSERT_TRUE(reachHome());
    // Three tickets show that the button waits for the load, two that the load alone does not
    // enable it.
    for (const Case& c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.tickets);
        setTickets(c.tickets, 200, 0);
        // One slow answer holds the cover up long enough to look at the button under it. The
        // harness must not wait for background work meanwhile, or the load would be over before
        // the check.
        ASSERT_TRUE(control("fault=slow&count=1"));
        setWaitForBackgroundTasks(false);
        ASSERT_TRUE(tap("Main[0]/arenaButton"));
        ASSERT_TRUE(waitFor([&] { return arena() != nullptr && covered(); }, 3));
        EXPECT_FALSE(enabled("battleButtonsLayer/normalBattleButton"));
        // The answer comes from a server running in real time, so advancing the game's frames
        // alone would not bring it. Waiting for background work goes back on before the arena is
        // left to settle.
        ASSERT_TRUE(waitRealTime([&] { return !covered(); }, 15)) << dumpTree();
        setWaitForBackgroundTasks(true);
        ASSERT_TRUE(waitForSettled("Arena", 3));
        EXPECT_EQ(enabled("battleButtonsLayer/normalBattleButton"), c.afterLoad);
        ASSERT_TRUE(tap("Arena[0]/footerBG/backButton"));
        ASSERT_TRUE(reachHome());
    }
}

// When the record cannot be written the tickets come back: no ticket goes without a battle.
TEST_F(ArenaPvpEntry, AFailedRecordWriteGivesTheTicketsBack)
{
    ASSERT_TRUE(reachHome());
    setTickets(3, 200, 0);
    ASSERT_TRUE(openArena());
    // The trigger comes after the arena is open, so it meets only what the press writes. It
    // refuses updates of arena_pvp and leaves user_parameter writable, so the tickets can be given
    // back, together with their old time.
    ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction(
        "arena_pvp", std::vector<std::string>{"CREATE TRIGGER refuse BEFORE UPDATE ON arena_pvp "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"}));
    const int lose = pvpValue("lose");
    ASSERT_TRUE(tap("Arena[0]/battleButtonsLayer/normalBattleButton"));
    advance(1.5);
    EXPECT_EQ(sceneName(), "Arena");
    EXPECT_EQ(userParameter("stamina"), 3);
    EXPECT_EQ(userParameter("stamina_consumed_time"), kNow - 200);
    EXPECT_EQ(pvpValue("lose"), lose);
}

// A player on the server's top list whose team holds a character this resource set lacks: only
// a restart brings the newer tables.
TEST_F(ArenaPvpEntry, AnUnknownCharacterFromTheServerEndsTheRun)
{
    ASSERT_TRUE(reachHome());
    // The player has to be on the server before the arena opens and loads its opponents. 99999 is
    // the character the popup must name.
    ASSERT_TRUE(testsupport::httpGet(mServer->port(),
                                     "/cgi-bin/sp_btl/add.cgi?u=intruder&a=brask_vs&c=900&t=" + std::to_string(kNow)
                                         + "&o=1&n=intruder&w=300&l=0&rs=1&re=10&cid1=99999&clv1=5&cec1=0")
                    .find(" 200 ")
                != std::string::npos);
    ASSERT_TRUE(openArena());
    // Its button comes with the header; the list itself is here.
    arena()->setPVPRankingLayer();
    advance(0.1);
    EXPECT_EQ(tryFind("Arena[0]/pvpRankingLayer"), nullptr);
    const std::string popup = "Arena[0]/restartConfirmationPopup";
    auto* layer = dynamic_cast<engine::LayerColor*>(tryFind(popup));
    ASSERT_NE(layer, nullptr) << dumpTree();
    EXPECT_EQ(layer->getLocalZOrder(), Arena::OVERLAY_Z);
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_EQ(labelText(popup + "/frame/titleText"), text(127));
    EXPECT_EQ(labelText(popup + "/frame/messageText"), text(128, {99999}));
    shot("restart-popup");
    // Nothing below takes a touch while it stands.
    tapCovered("Arena[0]/footerBG/backButton");
    // Long enough for a way home to show, had the covered back button taken the touch. The run
    // ends only on the popup's own button, not when the popup appears.
    advance(1.2);
    EXPECT_EQ(sceneName(), "Arena");
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    ASSERT_TRUE(tap(popup + "/frame/yesButton"));
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
}

} // namespace
