// The arena against a broken ranking server and without one: one alert per failed request,
// the cover lifts, the tabs stay open for another try and the stored rankings stay as they were.
#include "ArenaScenario.h"

namespace {

struct FaultCase {
    const char* fault;
    int alerts;          // of the four loads (the upload's answer is not faulted)
    const char* message; // their text, when there are any
    bool keysKept;       // the stored ranks stay as they were
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.fault;
}

const char* const kServerError = "サーバー内部エラーのためデータを取得出来ませんでした。|OK";
const char* const kNoConnection = "ネットワーク接続がありません。|OK";
const char* const kRefused = "不正があったためデータを取得出来ません。端末時刻を正しく設定し直してください。|OK";

class ArenaFault : public ArenaScenario, public ::testing::WithParamInterface<FaultCase> {
protected:
    int startKind() const override { return 3; }
};

TEST_P(ArenaFault, TheScreenStaysUsable)
{
    const FaultCase& c = GetParam();
    ASSERT_TRUE(reachHome());
    for (const char* key : {"RankingNow", "RankingNowDaily", "RankingNowPVP"})
        UD::saveInt(key, 77);
    ASSERT_TRUE(control(std::string("fault=") + c.fault + "&count=0"));
    hosttest::callHost<void>("clearReceived", "()V");
    ASSERT_TRUE(openArena());
    advance(0.2);
    shot(std::string("1-") + c.fault);

    EXPECT_FALSE(covered()) << dumpTree();
    for (const char* tab : {"arenaWeeklyButton", "arenaDailyButton", "arenaPVPButton"})
        EXPECT_TRUE(tabEnabled(tab)) << tab;
    auto shown = alerts();
    EXPECT_EQ(static_cast<int>(shown.size()), c.alerts) << c.fault;
    for (const auto& alert : shown)
        EXPECT_EQ(alert, c.message);
    if (c.keysKept) {
        EXPECT_EQ(UD::loadInt("RankingNowPVP"), 77);
        // A failed load leaves the label as built; an empty answer shows what is stored.
        EXPECT_EQ(labelText("Arena[0]/arenaFrame/rankText"),
                  std::string(c.fault) == "empty" ? text(38, {77}) : text(37));
    } else {
        EXPECT_NE(UD::loadInt("RankingNowPVP"), 77);
    }
    // Still a screen to use: its panel opens and closes, and the way home works.
    ASSERT_TRUE(tap("Arena[0]/arenaFrame/presentButton"));
    ASSERT_TRUE(waitForNode("Arena[0]/rewardLayer/footerBG/backButton", 1)) << dumpTree();
    ASSERT_TRUE(tap("Arena[0]/rewardLayer/footerBG/backButton"));
    advance(0.1);
    EXPECT_EQ(tryFind("Arena[0]/rewardLayer"), nullptr);
    ASSERT_TRUE(tap("Arena[0]/footerBG/backButton"));
    EXPECT_TRUE(reachHome());
}

INSTANTIATE_TEST_SUITE_P(Faults, ArenaFault,
                         ::testing::Values(FaultCase{"500", 4, kServerError, true},
                                           FaultCase{"404", 4, kServerError, true},
                                           FaultCase{"drop", 4, kNoConnection, true},
                                           FaultCase{"status1", 4, kRefused, true},
                                           FaultCase{"broken", 0, "", true},
                                           FaultCase{"array", 0, "", true},
                                           FaultCase{"numbers", 0, "", true},
                                           FaultCase{"empty", 0, "", true},
                                           FaultCase{"slow", 0, "", false},
                                           FaultCase{"four", 0, "", false},
                                           FaultCase{"one", 0, "", false},
                                           FaultCase{"three", 0, "", false}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string("fault_") + info.param.fault;
                         });

class ArenaOffline : public ArenaScenario {
protected:
    bool offline() const override { return true; }
};

TEST_F(ArenaOffline, FiveAlertsThenTheStoredRanks)
{
    ASSERT_TRUE(reachHome()) << dumpTree();
    UD::saveInt("RankingNow", 5);
    hosttest::callHost<void>("clearReceived", "()V");
    ASSERT_TRUE(openArena());
    advance(0.2);
    shot("1-offline");
    EXPECT_EQ(alerts(), std::vector<std::string>(5, kNoConnection));
    EXPECT_FALSE(covered());
    EXPECT_TRUE(tabEnabled("arenaWeeklyButton"));
    EXPECT_EQ(labelText("Arena[0]/arenaFrame/rankText"), text(37));
    EXPECT_EQ(UD::loadInt("RankingNow"), 5);
    EXPECT_EQ(labelText("Arena[0]/arenaDailyButton/rankText"), text(37));
    ASSERT_TRUE(tap("Arena[0]/arenaDailyButton"));
    advance(0.2);
    EXPECT_EQ(Common::getInstance()->mArenaMode, 1);
    EXPECT_FALSE(covered());
}

} // namespace
