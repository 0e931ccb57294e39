// A kind whose row belongs to an earlier period: the last period's result popup with its
// reward, paid once by the claim (also across a failed reset and a program restart), back
// without paying, the immediate reset when the server knows no rank, and a failed load.
#include "ArenaScenario.h"

#include "arena/rules/ArenaReward.h"

#include <filesystem>
#include <fstream>

namespace {

struct Wallet {
    int coin;
    int diamond;
    int crystal;
};

class ArenaRollover : public ArenaScenario {
protected:
    bool currentPeriods() const override { return false; }

    Wallet wallet() { return {userParameter("coin"), userParameter("diamond"), userParameter("crystal")}; }
    int64_t previousStart(int kind) { return ArenaPeriod::startOf(kind, kNow) - ArenaPeriod::length(kind); }

    // The player's score of the last period on the server, and the row left in that period.
    void lastPeriodScore(int kind, const std::string& board, int score, const std::string& extra = "")
    {
        ASSERT_TRUE(uploadAt(static_cast<std::time_t>(previousStart(kind)) + 60, board, score, extra));
        setRowStart(kind, previousStart(kind));
    }
    std::string popup(const std::string& name) { return "Arena[0]/rankingResultLayer/" + name; }
};

TEST_F(ArenaRollover, WeeklyClaimPaysTheRewardOnceAndStartsTheNewPeriod)
{
    ASSERT_TRUE(reachHome());
    lastPeriodScore(2, "brask", 40);
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena", "round = 40", "id = 1"));
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(waitForNode(popup("claimButton"), 2)) << dumpTree();
    shot("1-result");
    // Only the background and the frame under the popup: no tabs, no cover.
    EXPECT_EQ(tryFind("Arena[0]/arenaWeeklyButton"), nullptr);
    EXPECT_FALSE(covered());
    const int old = UD::loadInt("RankingOld");
    ASSERT_EQ(old, 1); // 40 rounds beat every bot
    EXPECT_EQ(labelText(popup("rankText")), text(38, {old}));
    EXPECT_EQ(labelText(popup("scoreText")), text(41, {40}));
    EXPECT_EQ(labelText(popup("periodText")), arena()->getPeriod(true));
    // The sample's weekly tables: rank 1 pays 10 diamonds, 60 crystals and 30000 coins; 40 rounds
    // reach the last participation row (from 10 rounds): 2, 10 and 6000.
    const Wallet reward{36000, 12, 70};
    EXPECT_EQ(labelText(popup("coinText")), text(39, {"36000"}));
    EXPECT_EQ(labelText(popup("diamondText")), text(39, {"12"}));
    EXPECT_EQ(labelText(popup("crystalText")), text(39, {"70"}));

    const Wallet before = wallet();
    ASSERT_TRUE(tap(popup("claimButton")));
    ASSERT_TRUE(waitFor([&] { return tryFind("Arena[0]/arenaWeeklyButton") != nullptr; }, 2)) << dumpTree();
    advance(0.3);
    shot("2-new-period");
    const Wallet after = wallet();
    EXPECT_EQ(after.coin, before.coin + reward.coin);
    EXPECT_EQ(after.diamond, before.diamond + reward.diamond);
    EXPECT_EQ(after.crystal, before.crystal + reward.crystal);
    EXPECT_EQ(UD::loadString("ArenaRewardPaid"), std::to_string(previousStart(2)));
    EXPECT_EQ(rowValue(2, "start_time"), ArenaPeriod::startOf(2, kNow));
    EXPECT_EQ(rowValue(2, "round"), 1);
    EXPECT_EQ(rowValue(2, "auto_battle_seconds"), 20);
    EXPECT_FALSE(covered());
}

// The PVP reward follows the wins; after a restart the record and the new period stay, so
// nothing is shown or paid again.
TEST_F(ArenaRollover, PvpClaimSurvivesAProgramRestartWithoutASecondPayment)
{
    ASSERT_TRUE(reachHome());
    Common::getInstance()->mArenaMode = 3;
    lastPeriodScore(3, "brask_vs", 90, "&o=1&n=me&w=12&l=0&rs=1&re=10");
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_pvp", "point = 90, win = 12, lose = 0", "id = 1"));
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(waitForNode(popup("claimButton"), 2)) << dumpTree();
    shot("1-pvp-result");
    EXPECT_EQ(labelText(popup("scoreText")), "90pt");
    // The sample's PVP tables: rank 1 pays 30000 coins, 12 wins the row from 10 wins 3000.
    ASSERT_EQ(UD::loadInt("RankingOldPVP"), 1);
    const Wallet reward{33000, 11, 55};
    const Wallet before = wallet();
    ASSERT_TRUE(tap(popup("claimButton")));
    ASSERT_TRUE(waitFor([&] { return tryFind("Arena[0]/arenaPVPButton") != nullptr; }, 2)) << dumpTree();
    EXPECT_EQ(wallet().coin, before.coin + reward.coin);
    EXPECT_EQ(rowValue(3, "win"), 0);
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_pvp", "win = 2", "id = 1"));

    // What a new start of the program does to the databases.
    WXSqlite::getInstance()->createDB();
    EXPECT_EQ(rowValue(3, "win"), 2);
    EXPECT_EQ(rowValue(3, "start_time"), ArenaPeriod::startOf(3, kNow));
    ASSERT_TRUE(tap("Arena[0]/footerBG/backButton"));
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    advance(0.3);
    EXPECT_EQ(tryFind(popup("claimButton")), nullptr) << dumpTree();
    EXPECT_NE(tryFind("Arena[0]/arenaPVPButton"), nullptr);
    EXPECT_EQ(wallet().coin, before.coin + reward.coin);
}

// A kill right after the payment's commit: the settings copy of the mark and the reset are
// lost, the popup comes again, and its claim only resets.
TEST_F(ArenaRollover, APaymentWhoseSettingsMarkWasLostIsNotPaidAgain)
{
    ASSERT_TRUE(reachHome());
    lastPeriodScore(2, "brask", 40);
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(waitForNode(popup("claimButton"), 2)) << dumpTree();
    const Wallet before = wallet();
    ASSERT_TRUE(tap(popup("claimButton")));
    ASSERT_TRUE(waitFor([&] { return tryFind("Arena[0]/arenaWeeklyButton") != nullptr; }, 2)) << dumpTree();
    const Wallet paid = wallet();
    ASSERT_GT(paid.coin, before.coin);

    UD::saveString("ArenaRewardPaid", "");
    setRowStart(2, previousStart(2));
    ASSERT_TRUE(tap("Arena[0]/footerBG/backButton"));
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(waitForNode(popup("claimButton"), 2)) << dumpTree();
    ASSERT_TRUE(tap(popup("claimButton")));
    ASSERT_TRUE(waitFor([&] { return tryFind("Arena[0]/arenaWeeklyButton") != nullptr; }, 2)) << dumpTree();
    EXPECT_EQ(wallet().coin, paid.coin);
    EXPECT_EQ(wallet().diamond, paid.diamond);
    EXPECT_EQ(wallet().crystal, paid.crystal);
    EXPECT_EQ(UD::loadString("ArenaRewardPaid"), std::to_string(previousStart(2))) << "the copy is written again";
    EXPECT_EQ(rowValue(2, "start_time"), ArenaPeriod::startOf(2, kNow));
}

// The payment lands, the reset fails: the popup stays; the next claim only resets.
TEST_F(ArenaRollover, AFailedResetKeepsThePopupAndTheNextClaimDoesNotPayAgain)
{
    ASSERT_TRUE(reachHome());
    Common::getInstance()->mArenaMode = 1;
    lastPeriodScore(1, "brask_daily", 30);
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(waitForNode(popup("claimButton"), 2)) << dumpTree();
    // The daily row's file broken under the popup.
    const std::string file = writablePath() + "data2.sqlite";
    const std::string saved = writablePath() + "data2.saved";
    std::filesystem::copy_file(file, saved);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    const Wallet before = wallet();
    ASSERT_TRUE(tap(popup("claimButton")));
    advance(0.3);
    const Wallet paid = wallet();
    EXPECT_GT(paid.coin, before.coin);
    EXPECT_NE(tryFind(popup("claimButton")), nullptr) << "the popup stays when the reset fails";

    std::filesystem::copy_file(saved, file, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(tap(popup("claimButton")));
    ASSERT_TRUE(waitFor([&] { return tryFind("Arena[0]/arenaDailyButton") != nullptr; }, 2)) << dumpTree();
    EXPECT_EQ(wallet().coin, paid.coin);
    EXPECT_EQ(wallet().diamond, paid.diamond);
    EXPECT_EQ(rowValue(1, "start_time"), ArenaPeriod::startOf(1, kNow));
}

TEST_F(ArenaRollover, BackLeavesThePeriodUnpaidForTheNextVisit)
{
    ASSERT_TRUE(reachHome());
    lastPeriodScore(2, "brask", 25);
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(waitForNode(popup("footerBG/backButton"), 2)) << dumpTree();
    const Wallet before = wallet();
    ASSERT_TRUE(tap(popup("footerBG/backButton")));
    ASSERT_TRUE(reachHome());
    EXPECT_EQ(wallet().coin, before.coin);
    EXPECT_EQ(rowValue(2, "start_time"), previousStart(2));
    ASSERT_TRUE(openArena());
    EXPECT_TRUE(waitForNode(popup("claimButton"), 2)) << dumpTree();
}

// No rank last period: the kind starts afresh at once; the reload waits for the fade's end.
TEST_F(ArenaRollover, OldRankZeroResetsAtOnceAndReloadsAfterTheFade)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena", "round = 7", "id = 1"));
    ASSERT_TRUE(tap("Main[0]/arenaButton"));
    ASSERT_TRUE(waitFor([&] { return rowValue(2, "round") == 1; }, 0.5)) << "reset during the fade";
    EXPECT_EQ(UD::loadInt("RankingOld"), 0);
    ASSERT_TRUE(waitForSettled("Arena", 3));
    ASSERT_TRUE(waitFor([&] { return tryFind("Arena[0]/arenaWeeklyButton") != nullptr; }, 1)) << dumpTree();
    EXPECT_EQ(rowValue(2, "start_time"), ArenaPeriod::startOf(2, kNow));
    advance(0.3);
    EXPECT_FALSE(covered());
    EXPECT_EQ(tryFind(popup("claimButton")), nullptr);
    // The line-up of round 1 has full HP rows.
    auto enemies = WXSqlite::getInstance()->selectData("max_hp, current_hp", "arena_enemy", "id = 1");
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_GT(enemies[0]["max_hp"], 0);
    EXPECT_EQ(enemies[0]["max_hp"], enemies[0]["current_hp"]);
}

TEST_F(ArenaRollover, AFailedLoadShowsTheAlertAndAWayHome)
{
    ASSERT_TRUE(reachHome());
    ASSERT_TRUE(control("fault=500&count=0"));
    hosttest::callHost<void>("clearReceived", "()V");
    ASSERT_TRUE(openArena());
    ASSERT_TRUE(waitForNode("Arena[0]/footerBG/backButton", 1)) << dumpTree();
    shot("1-failed-rollover");
    EXPECT_EQ(alerts(), std::vector<std::string>{"サーバー内部エラーのためデータを取得出来ませんでした。|OK"});
    EXPECT_EQ(rowValue(2, "start_time"), 0);
    ASSERT_TRUE(tap("Arena[0]/footerBG/backButton"));
    EXPECT_TRUE(reachHome());
}

} // namespace
