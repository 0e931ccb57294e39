// The ranking client's URLs and answer parsers, as plain text in and out.
#include "game/core/CoreFixture.h"

#include "arena/HttpHandler.h"
#include "arena/RankingData.h"
#include "arena/RankingDataPVP.h"

#include "Common.h"
#include "UD.h"

#include "engine/base/Seams.h"

#include <string>

namespace {

// Fixed so that the t parameter in the expected URLs is a known number.
constexpr std::time_t kNow = 1700000000;

// These tests only build URLs and send nothing, so no server needs to listen at the address set
// here.
class RankingUrlTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        engine::Configuration::getInstance().setString("ranking_server", "http://127.0.0.1:9");
        engine::setClock([] { return kNow; });
        setUserId("player-1");
    }
    void TearDown() override { engine::resetClock(); }

    // The id is stored in two parts that the client joins again: "player-1" becomes "pla" and
    // "yer-1". It must have at least three characters, since substr throws when it starts past the
    // end.
    static void setUserId(const std::string& id)
    {
        UD::saveString("Value135", id.substr(0, 3));
        UD::saveString("Value899", id.substr(3));
    }
};

const std::string kBase = "http://127.0.0.1:9/cgi-bin/sp_btl/add.cgi?u=";

// Whole URLs are compared, so the order of the parameters counts as well. The value of a names the
// board, c is the score and t the clock.
TEST_F(RankingUrlTest, UploadsCarryTheBoardScoreAndClock)
{
    EXPECT_EQ(HttpHandler::createSpBattleDataUrl(7), kBase + "player-1&a=brask&c=7&t=1700000000");
    EXPECT_EQ(HttpHandler::createSpBattleDataUrlDaily(3), kBase + "player-1&a=brask_daily&c=3&t=1700000000");

    // Members are numbered from 1 in the URL, three parameters each, and an empty team adds none.
    const HttpHandler::Team two = {{{"charaID", 4}, {"charaLevel", 12}, {"charaEvolutionCount", 1}},
                                   {{"charaID", 9}, {"charaLevel", 3}, {"charaEvolutionCount", 0}}};
    // A space must become %20 and not a plus sign, and kana are escaped byte by byte, three bytes
    // each. An empty name still sends n= with nothing after it.
    struct Case {
        std::string name;
        HttpHandler::Team team;
        std::string tail;
    } cases[] = {
        {"a b&c", two, "n=a%20b%26c&w=5&l=2&rs=1&re=10&cid1=4&clv1=12&cec1=1&cid2=9&clv2=3&cec2=0"},
        {"あい", {}, "n=%E3%81%82%E3%81%84&w=5&l=2&rs=1&re=10"},
        {"", {}, "n=&w=5&l=2&rs=1&re=10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpHandler::createSpBattleDataUrlPVP(40, c.name, c.team, 5, 2, 1, 10),
                  kBase + "player-1&a=brask_vs&c=40&t=1700000000&o=1&" + c.tail)
            << c.name;
}

// Unescaped, the slash would add a directory to the path of the ranking file and the ampersand
// would end the u parameter early. Both kinds of URL have to use the same escaping, or uploads and
// downloads would name different players.
TEST_F(RankingUrlTest, TheUserIdIsEscapedInQueryAndPath)
{
    setUserId("ab/c d&x");
    EXPECT_EQ(HttpHandler::createSpBattleDataUrl(1), kBase + "ab%2Fc%20d%26x&a=brask&c=1&t=1700000000");
    EXPECT_EQ(HttpHandler::createRankingDataUrl(), "http://127.0.0.1:9/brask/ab%2Fc%20d%26x.json");
    EXPECT_EQ(HttpHandler::createRankingDataUrlDaily(), "http://127.0.0.1:9/brask_daily/ab%2Fc%20d%26x.json");
    EXPECT_EQ(HttpHandler::createRankingDataUrlPVP(), "http://127.0.0.1:9/brask_vs/ab%2Fc%20d%26x.json");
}

// The fields both answer types begin with, left without braces so that a case can add more or cut
// the text short. The numbers are quoted because the parsers expect strings.
const std::string kHead = R"("status":"0","now_rank":"4","old_rank":"12","week":"3")";

// The text starts with a comma, so it must follow another field. Member 5 gets level "15" and
// evolution count "5", which makes a mixed-up index visible.
std::string member(int i, const std::string& id)
{
    std::string n = std::to_string(i);
    return ",\"chara" + n + "_id\":\"" + id + "\",\"chara" + n + "_level\":\"1" + n + "\",\"chara" + n
        + "_evolution_count\":\"" + n + "\"";
}

// The ids count up from 101, so the fifth member has 105.
std::string team(int members)
{
    std::string out;
    for (int i = 1; i <= members; ++i)
        out += member(i, std::to_string(100 + i));
    return out;
}

// A complete opponent unless fewer than five members are asked for. The rank also goes into the
// user id, and the name stays percent-encoded.
std::string enemy(const std::string& rank, int members)
{
    return "{\"rank\":\"" + rank + R"(","user_name":"a%20b","win":"1","lost":"2","user_id":"u)" + rank
        + R"(","level_total":"40")" + team(members) + "}";
}

// The fields at the top are strict and the list is lenient. A number or null for a rank or week
// rejects the whole answer; a count that is a number is kept as empty text, and an element without
// a count is skipped.
TEST(RankingParseTest, RoundBoardAnswers)
{
    struct Case {
        const char* what;
        std::string body;
        bool parsed;
        std::vector<std::string> counts;
    } cases[] = {
        {"two top scores", "{" + kHead + R"(,"top_ranking":[{"count":"30"},{"count":"12"}]})", true, {"30", "12"}},
        {"element without count", "{" + kHead + R"(,"top_ranking":[{"x":"1"},{"count":"9"}]})", true, {"9"}},
        {"a number for a count", "{" + kHead + R"(,"top_ranking":[{"count":7}]})", true, {""}},
        {"no list", "{" + kHead + "}", true, {}},
        {"an HTML page", "<html><body>404</body></html>", false, {}},
        {"empty text", "", false, {}},
        {"a top-level array", "[{" + kHead + "}]", false, {}},
        {"cut short", "{" + kHead.substr(0, 20), false, {}},
        {"a number for a rank", R"({"status":"0","now_rank":4,"old_rank":"1","week":"3"})", false, {}},
        {"null for the week", R"({"status":"0","now_rank":"4","old_rank":"1","week":null})", false, {}},
        {"no status", R"({"now_rank":"4","old_rank":"1","week":"3"})", false, {}},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), false, {}},
    };
    // The last case nests 100000 arrays, and the parser has to refuse it in the ordinary way
    // instead of running out of stack.
    for (const auto& c : cases) {
        RankingData record;
        EXPECT_EQ(HttpHandler::parse(c.body.c_str(), &record), c.parsed) << c.what;
        // After a refusal the record is not looked at, so its contents are left open.
        if (!c.parsed)
            continue;
        EXPECT_EQ(record.mNowRank, "4") << c.what;
        EXPECT_EQ(record.mOldRank, "12") << c.what;
        EXPECT_EQ(record.mWeek, "3") << c.what;
        std::vector<std::string> counts;
        for (const auto& top : record.mTopRanking)
            counts.push_back(top.mCount);
        EXPECT_EQ(counts, c.counts) << c.what;
    }
}

// The key is spelled "emeny" in the answer and the parser reads it that way. Changing the spelling
// on one side alone would leave the list of opponents empty.
TEST(RankingParseTest, PvpAnswersAdmitOnlyFullTeams)
{
    // Of five opponents, 6 has four members and 7 has neither a team nor a level total, which
    // leaves 5, 8 and 9. In the ranking the first element lacks its rank.
    std::string body = "{" + kHead + R"(,"user_name":"me","win":"3","lost":"1","emeny":[)" + enemy("5", 5) + ","
        + enemy("6", 4) + "," + R"({"rank":"7","user_name":"x"})" + "," + enemy("8", 5) + "," + enemy("9", 5)
        + R"(],"ranking":[{"now_cnt":"1"},)"
        + R"({"now_rank":"1","now_cnt":"50","user_name":"%E3%81%82","win":"9","lost":"0","user_id":"t","level_total":"99")"
        + team(5) + R"(}],"top_ranking":[{"count":"50"}]})";
    RankingDataPVP record;
    ASSERT_TRUE(HttpHandler::parsePVP(body.c_str(), &record));
    EXPECT_EQ(record.mUserName, "me");
    EXPECT_EQ(record.mWin, "3");
    EXPECT_EQ(record.mLost, "1");
    ASSERT_EQ(record.mEnemies.size(), 3u); // the team of four and the one without a level total are dropped
    EXPECT_EQ(record.mEnemies[0].mRank, "5");
    EXPECT_EQ(record.mEnemies[1].mRank, "8");
    EXPECT_EQ(record.mEnemies[2].mRank, "9");
    // The parser keeps names as they were sent; decoding them is left to the code that stores
    // them.
    EXPECT_EQ(record.mEnemies[0].mUserName, "a%20b");
    // Index 4 is the fifth member, so this also shows that the team was read to its end.
    EXPECT_EQ(record.mEnemies[0].mCharas[4].mId, "105");
    EXPECT_EQ(record.mEnemies[0].mCharas[4].mLevel, "15");
    ASSERT_EQ(record.mRanking.size(), 1u); // the element without "now_rank" leaves no gap
    EXPECT_EQ(record.mRanking[0].mNowCnt, "50");
    EXPECT_EQ(record.mRanking[0].mUserName, "%E3%81%82");
    ASSERT_EQ(record.mTopRanking.size(), 1u);

    RankingDataPVP numbers;
    // Here the fields are present but of the wrong type. The opponent is kept, with empty text for
    // the rank and the name, since its level total and its full team are there.
    std::string withNumber = "{" + kHead + R"(,"emeny":[{"rank":5,"user_name":null,"level_total":"1")" + team(5) + "}]}";
    ASSERT_TRUE(HttpHandler::parsePVP(withNumber.c_str(), &numbers));
    ASSERT_EQ(numbers.mEnemies.size(), 1u);
    EXPECT_EQ(numbers.mEnemies[0].mRank, "");
    EXPECT_EQ(numbers.mEnemies[0].mUserName, "");

    RankingDataPVP broken;
    // A status alone is not enough, and a null text is refused like any other unreadable answer.
    EXPECT_FALSE(HttpHandler::parsePVP("{\"status\":\"0\"}", &broken));
    EXPECT_FALSE(HttpHandler::parsePVP(nullptr, &broken));
}

// The limit counts bytes, not characters, and npos means no limit. A cut in the middle of a
// character would leave broken UTF-8 in the name.
TEST(RankingNameTest, NamesLoseControlBytesAndAreCutOnACharacterBoundary)
{
    // The first name is written as several literals because a hex escape takes in every hex digit
    // after it: joined up, \x01b would be one escape and not a control byte followed by b.
    struct Case {
        std::string name;
        std::size_t limit;
        std::string clean;
    } cases[] = {
        {"a\x01" "b\x7f" "c\n", std::string::npos, "abc"},
        {std::string(40, 'x'), 32, std::string(32, 'x')},
        // 10 kana of 3 bytes each and 3 more bytes: 32 bytes would split the eleventh.
        {"ああああああああああいう", 32, "ああああああああああ"},
        {"ab", 32, "ab"},
        {"", 32, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Common::cleanName(c.name, c.limit), c.clean) << c.name;
}

} // namespace
