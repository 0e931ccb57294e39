// The ranking cache against the dev server's ranking board on loopback: what each answer
// writes to the settings store, and what a failed, refused or broken answer leaves alone.
#include "game/core/HostedCoreFixture.h"

#include "engine/network/NetworkTestSupport.h"
#include "support/HttpGet.h"
#include "support/TestServer.h"

#include "Common.h"
#include "UD.h"
#include "arena/HttpHandler.h"

#include "engine/base/Seams.h"

#include <memory>
#include <optional>

namespace {

using Result = Common::RankingResult;

// 5000 seconds into a period, so that no board is about to change over while a test runs. The
// server gets the same time through --ranking-now, which keeps both sides in agreement.
constexpr std::time_t kNow = 1436065200 + 400 * 604800 + 5000;

// Runs the real client code against a server started for each test. An upload or a download goes
// through HttpHandler or Common, load() drives frames until the answer has come, and the test then
// reads the settings keys and the recorded alerts.
class RankingCacheTest : public HostedCoreFixture {
protected:
    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect before the server starts.
    virtual int bots() const { return 12; }

    void SetUp() override
    {
        HostedCoreFixture::SetUp();
        mServer = std::make_unique<testsupport::TestServer>(
            writable(), testsupport::TestServer::sourceDir() + "/tools/devserver/devserver.py",
            std::vector<std::string>{
                "--ranking-bots", std::to_string(bots()), "--ranking-now", std::to_string(kNow), "--ranking-control"});
        ASSERT_GT(mServer->port(), 0);
        // The address is known only once the server runs and has its port, so this cannot move
        // above the start.
        engine::Configuration::getInstance().setString("ranking_server", mServer->url(""));
        engine::setClock([] { return kNow; });
        // The two values joined make the user id "cache-player", which the PVP test expects not to
        // meet among the opponents.
        UD::saveString("Value135", "cache-");
        UD::saveString("Value899", "player");
        // The table has a line of column names and a line of types before its rows. Row 124 holds
        // the name that the unused places of the top list are expected to show.
        std::string texts = "id,text\nint,string\n";
        for (int id = 1; id <= 130; ++id)
            texts += std::to_string(id) + "," + (id == 124 ? "ななしさん" : "t" + std::to_string(id)) + "\n";
        writeCsv("text", texts);
        // Drops the host calls recorded so far, so that alerts() reports only what the test itself
        // causes.
        hosttest::callHost<void>("clearReceived", "()V");
    }
    void TearDown() override { engine::resetClock(); }

    // Tells the server how to answer, by a plain HTTP request outside the game's own network code.
    // An ASSERT in a helper leaves only the helper, so the calling test goes on after a failure
    // here.
    void control(const std::string& query)
    {
        ASSERT_NE(testsupport::httpGet(mServer->port(), "/ranking/control?" + query).find("200 OK"), std::string::npos)
            << query;
    }

    // Runs the download of kind and answers its one result; none when the callback never ran.
    std::optional<Result> load(int kind)
    {
        std::optional<Result> result;
        int calls = 0;
        Common::getInstance()->receiveRankingData([&](Result r) { result = r; ++calls; }, kind);
        // The callback runs while frames are driven, so waiting without them would not help. For a
        // kind that is not downloaded the wait runs to its limit and the result stays empty.
        networktest::runFramesUntil([&] { return calls > 0; }, 30);
        networktest::runFramesUntil([] { return false; }, 2); // a second call would land here
        // Zero calls are allowed here, because a test of an unknown kind expects exactly that;
        // only a second call is an error.
        EXPECT_LE(calls, 1);
        return result;
    }

    // The team has a single member, which lets a test check that the keys of the missing second
    // one read 0.
    void uploadPvp(const std::string& name, int point)
    {
        HttpHandler::sendSpBattleDataPVP(point, name, {{{"charaID", 3}, {"charaLevel", 4}, {"charaEvolutionCount", 1}}},
                                         2, 1, 1, 10);
    }

    std::vector<std::string> alerts()
    {
        std::vector<std::string> out;
        for (const auto& call : hosttest::receivedCalls())
            if (call.rfind("showAlert|", 0) == 0)
                out.push_back(call);
        return out;
    }

    // Held by pointer so that a test can stop the server halfway by resetting it.
    std::unique_ptr<testsupport::TestServer> mServer;
};

// Kind 2 is the weekly board and kind 1 the daily one, whose keys end in Daily. A score of 99 puts
// the player first, and the old rank is 0 because nothing was uploaded for the period before.
TEST_F(RankingCacheTest, RoundBoardsStoreRanksDayAndTopThreeAfterTheUpload)
{
    HttpHandler::sendSpBattleData(99); // queued first, so the ranking already counts it
    EXPECT_EQ(load(2), Result::Received);
    EXPECT_EQ(UD::loadInt("RankingNow"), 1);
    EXPECT_EQ(UD::loadInt("RankingOld"), 0);
    EXPECT_EQ(UD::loadInt("RankingTop1Round"), 99);
    EXPECT_GT(UD::loadInt("RankingTop3Round"), 0);
    int day = UD::loadInt("DayOfWeekID");
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 7);

    HttpHandler::sendSpBattleDataDaily(40);
    EXPECT_EQ(load(1), Result::Received);
    EXPECT_EQ(UD::loadInt("RankingNowDaily"), 1);
    EXPECT_EQ(UD::loadInt("RankingTop1RoundDaily"), 40);
    EXPECT_EQ(UD::loadInt("RankingNow"), 1); // the weekly keys are the weekly answer's
    EXPECT_TRUE(alerts().empty());
}

TEST_F(RankingCacheTest, PvpStoresOpponentsAndTheTopTenWithDecodedNames)
{
    // The name holds a space and an ampersand, which must survive the trip through the URL, and a
    // control byte, which must not.
    uploadPvp("a b&c\x01", 99); // above every bot: entry 0
    EXPECT_EQ(load(3), Result::Received);
    EXPECT_GT(UD::loadInt("RankingNowPVP"), 0);
    // Having a fifth character shows that an opponent came with a full team, and the id check that
    // the player is not matched against themselves.
    for (const char* n : {"PVPEnemy1", "PVPEnemy2"}) {
        std::string prefix = n;
        EXPECT_GT(UD::loadInt((prefix + "Rank").c_str()), 0) << n;
        EXPECT_FALSE(UD::loadString((prefix + "UserName").c_str()).empty()) << n;
        EXPECT_GT(UD::loadInt((prefix + "Chara5ID").c_str()), 0) << n;
        EXPECT_NE(UD::loadString((prefix + "UserID").c_str()), "cache-player") << n;
    }
    // Twelve bots and the player make thirteen entries, enough to fill the ten places with ranks 1
    // to 10.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(UD::loadInt(("PVPRanking" + std::to_string(i) + "NowRank").c_str()), i + 1);
    EXPECT_EQ(UD::loadString("PVPRanking0UserName"), "a b&c"); // decoded, the control byte gone
    EXPECT_EQ(UD::loadInt("PVPRanking0NowPoint"), 99);
    EXPECT_EQ(UD::loadInt("PVPRanking0Chara1ID"), 3);
    EXPECT_EQ(UD::loadInt("PVPRanking0Chara1EvolutionCount"), 1);
    EXPECT_EQ(UD::loadInt("PVPRanking0Chara2ID"), 0);
    EXPECT_FALSE(UD::loadString("PVPRanking9UserName").empty());

    // One opponent rewrites the first one's keys and leaves the second's.
    UD::saveString("PVPEnemy2UserName", "kept");
    control("fault=one");
    EXPECT_EQ(load(3), Result::Received);
    EXPECT_EQ(UD::loadString("PVPEnemy2UserName"), "kept");
}

class FewPlayersTest : public RankingCacheTest {
protected:
    // Two bots and the uploading player give a list of three, so places 3 to 9 have no entry.
    int bots() const override { return 2; }
};

TEST_F(FewPlayersTest, ATopListOfThreeClearsTheOtherSeven)
{
    // Leftovers of a longer list in place 5. If the cache wrote only the places it received, these
    // would stay and show a player who is no longer ranked.
    UD::saveInt("PVPRanking5NowRank", 9);
    UD::saveString("PVPRanking5UserName", "old");
    UD::saveInt("PVPRanking5Chara1ID", 4);
    uploadPvp("me", 1);
    EXPECT_EQ(load(3), Result::Received);
    for (int i = 0; i < 10; ++i) {
        std::string prefix = "PVPRanking" + std::to_string(i);
        EXPECT_EQ(UD::loadInt((prefix + "NowRank").c_str()), i < 3 ? i + 1 : 0) << i;
        if (i >= 3) {
            EXPECT_EQ(UD::loadInt((prefix + "NowPoint").c_str()), 0) << i;
            // A cleared place gets the name of text row 124 and not an empty string, while its
            // numbers go to 0.
            EXPECT_EQ(UD::loadString((prefix + "UserName").c_str()), "ななしさん") << i;
            EXPECT_EQ(UD::loadInt((prefix + "Chara1ID").c_str()), 0) << i;
        }
    }
}

TEST_F(RankingCacheTest, BrokenAndRefusedAnswersStoreNothing)
{
    // A null alert means the failure stays silent. "empty" has a result of its own, so a caller
    // can tell an answer without data from one that failed.
    struct Case {
        const char* fault;
        Result result;
        const char* alert;
    } cases[] = {
        {"500", Result::Failed, "サーバー内部エラーのためデータを取得出来ませんでした。"},
        {"404", Result::Failed, "サーバー内部エラーのためデータを取得出来ませんでした。"},
        {"drop", Result::Failed, "ネットワーク接続がありません。"},
        {"status1", Result::Failed, "不正があったためデータを取得出来ません。端末時刻を正しく設定し直してください。"},
        {"broken", Result::Failed, nullptr},
        {"array", Result::Failed, nullptr},
        {"numbers", Result::Failed, nullptr},
        {"empty", Result::Empty, nullptr},
    };
    for (const auto& c : cases) {
        // Both kinds are run because the round boards and the PVP board have separate parsers and
        // separate keys.
        for (int kind : {2, 3}) {
            // Known values are put back before each load, so that a write during one case cannot
            // hide in the next.
            UD::saveInt("RankingNow", 17);
            UD::saveInt("RankingNowPVP", 17);
            UD::saveInt("DayOfWeekID", 5);
            UD::saveInt("PVPRanking0NowRank", 17);
            hosttest::callHost<void>("clearReceived", "()V");
            control(std::string("fault=") + c.fault);
            EXPECT_EQ(load(kind), c.result) << c.fault << " kind " << kind;
            EXPECT_EQ(UD::loadInt(kind == 2 ? "RankingNow" : "RankingNowPVP"), 17) << c.fault;
            EXPECT_EQ(UD::loadInt("DayOfWeekID"), 5) << c.fault;
            EXPECT_EQ(UD::loadInt("PVPRanking0NowRank"), 17) << c.fault;
            std::vector<std::string> expected;
            if (c.alert)
                expected.push_back(std::string("showAlert|エラー|") + c.alert + "|OK");
            // The whole list is compared, so a second alert, or one where none is due, fails too.
            EXPECT_EQ(alerts(), expected) << c.fault;
        }
    }
}

TEST_F(RankingCacheTest, AClockTheServerRefusesRaisesTheAlert)
{
    // Only the client's clock moves. The server keeps the time it was started with, which makes
    // the client two hours ahead.
    engine::setClock([] { return kNow + 7200; });
    HttpHandler::sendSpBattleData(5);
    EXPECT_EQ(load(2), Result::Failed);
    EXPECT_EQ(UD::loadInt("RankingNow"), 0);
    // One alert is expected although both an upload and a download were sent. The size must be
    // asserted before the first element is read.
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].find("端末時刻"), std::string::npos);
}

// The valid kinds are 1 to 3, so 0 and 4 are the nearest values outside on either side. The
// callback does not run at all, so a caller that waits for it would wait in vain.
TEST_F(RankingCacheTest, AnotherKindSendsNothingAndNeverCalls)
{
    EXPECT_EQ(load(0), std::nullopt);
    EXPECT_EQ(load(4), std::nullopt);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(RankingCacheTest, WithoutAServerTheAlertComesAndNothingIsStored)
{
    // The server is stopped and the address then moved to a port where nothing listens, so the
    // connection itself fails and no HTTP status comes back.
    mServer.reset();
    engine::Configuration::getInstance().setString(
        "ranking_server", "http://127.0.0.1:" + std::to_string(testsupport::TestServer::closedPort()));
    UD::saveInt("RankingNowDaily", 3);
    EXPECT_EQ(load(1), Result::Failed);
    // The value stored before the failed download stays readable, so the last known rank survives
    // being offline.
    EXPECT_EQ(UD::loadInt("RankingNowDaily"), 3);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"showAlert|エラー|ネットワーク接続がありません。|OK"}));
}

} // namespace
