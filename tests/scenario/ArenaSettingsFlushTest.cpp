// A ranking answer stores all its values in the settings file (ranks, the top lists, and for
// PVP the two enemies and the top ten with their members: some two hundred keys). They are
// saved together, so they reach the file together: one rename onto it per answer, not one
// flush per value.
#include "ArenaScenario.h"

#include "support/RenameWatch.h"

namespace {

struct AnswerCase {
    int kind;
    const char* firstTop; // the top list's first value
    const char* lastKey; // the value saved last
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.kind;
}

class ArenaSettingsFlush : public ArenaScenario, public ::testing::WithParamInterface<AnswerCase> {
protected:
    int startKind() const override { return GetParam().kind; }
};

TEST_P(ArenaSettingsFlush, ARankingAnswerIsFlushedOnce)
{
    const AnswerCase& c = GetParam();
    ASSERT_TRUE(reachHome()) << dumpTree();
    UD::saveInt(c.firstTop, -1);
    UD::saveInt(c.lastKey, -1);
    testsupport::RenameWatch watch(writablePath(), "UserDefault.xml");
    ASSERT_TRUE(watch.isWatching());
    int flushes = -1;
    Common::RankingResult result = Common::RankingResult::Failed;
    Common::getInstance()->receiveRankingData(
        [&](Common::RankingResult answer) {
            flushes = watch.take();
            result = answer;
        },
        c.kind);
    // The home screen saves on its own while the answer is under way: not counted.
    ASSERT_TRUE(waitFor(
        [&] {
            if (flushes < 0)
                watch.take();
            return flushes >= 0;
        },
        5));
    ASSERT_EQ(result, Common::RankingResult::Received);
    EXPECT_EQ(flushes, 1);

    // What the file holds, read back as the next start reads it.
    engine::UserDefault::getInstance()->reload();
    EXPECT_GT(UD::loadInt(c.firstTop), 0);
    EXPECT_GT(UD::loadInt(c.lastKey), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArenaSettingsFlush,
    ::testing::Values(AnswerCase { 1, "RankingTop1RoundDaily", "RankingTop3RoundDaily" },
        AnswerCase { 2, "RankingTop1Round", "RankingTop3Round" },
        AnswerCase { 3, "PVPRanking0NowPoint", "RankingTop3RoundPVP" }),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::to_string(info.param.kind); });

} // namespace
