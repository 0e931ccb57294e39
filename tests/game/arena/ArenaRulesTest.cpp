// Arena periods, their labels and the reward of a finished period, as plain logic.
#include "game/core/CoreFixture.h"

#include "arena/rules/ArenaPeriod.h"
#include "arena/rules/ArenaReward.h"

#include <cstdlib>
#include <ctime>

namespace {

// The second just before a boundary is where an off-by-one shows. For kind 1 with n = 1 the
// boundary 1436108400 starts its own period, while 1436108399 still belongs to the one that began
// at 1436022000.
TEST(ArenaPeriodTest, StartsAtAndJustBeforeEachBoundary)
{
    struct Case {
        int kind;
        int64_t epoch;
        int64_t length;
    } cases[] = {{1, 1436022000, 86400}, {2, 1436065200, 604800}, {3, 1436324400, 604800}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArenaPeriod::epoch(c.kind), c.epoch);
        EXPECT_EQ(ArenaPeriod::length(c.kind), c.length);
        for (int64_t n : {int64_t(0), int64_t(1), int64_t(500), int64_t(3000)}) {
            const int64_t boundary = c.epoch + n * c.length;
            EXPECT_EQ(ArenaPeriod::startOf(c.kind, boundary), boundary) << c.kind << " " << n;
            EXPECT_EQ(ArenaPeriod::startOf(c.kind, boundary - 1), boundary - c.length) << c.kind << " " << n;
            // The end is the last second inside the period, not the start of the next one, so
            // consecutive periods neither overlap nor leave a gap.
            EXPECT_EQ(ArenaPeriod::endOf(c.kind, boundary), boundary + c.length - 1);
        }
        // Before the epoch the period still holds the time (floored, not truncated).
        const int64_t early = c.epoch - c.length / 2;
        EXPECT_EQ(ArenaPeriod::startOf(c.kind, early), c.epoch - c.length) << c.kind;
        // After 2038 the arithmetic stays exact.
        const int64_t late = c.epoch + 10000 * c.length + 7;
        EXPECT_EQ(ArenaPeriod::startOf(c.kind, late), late - 7) << c.kind;
    }
}

// The time zone belongs to the whole process, so the fixture saves it, sets its own and puts the
// old one back; otherwise later tests would run in the changed zone.
class ArenaLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // The text is copied because the pointer from getenv may no longer be valid once setenv
        // has run.
        mOldTz = tz ? tz : "";
        mHadTz = tz != nullptr;
        // In a POSIX zone string the sign counts westward, so "JST-9" means nine hours ahead of
        // UTC. tzset then makes the C library take the new value up.
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    void TearDown() override
    {
        // An unset TZ is removed again rather than set to empty, since the two can mean different
        // zones.
        if (mHadTz)
            setenv("TZ", mOldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string mOldTz;
    bool mHadTz = false;
};

TEST_F(ArenaLabelTest, PeriodsReadInLocalTimeAtUtcPlusNine)
{
    // Month, day and hour depend on the zone: 1436022000 is 15:00 UTC on 4 July and so midnight on
    // 5 July here. The ends read 23:59 or 11:59 because the last second is inclusive. The fourth
    // row starts one period before the epoch.
    struct Case {
        int kind;
        int64_t start;
        const char* label;
    } cases[] = {
        {1, 1436022000, "7/5 00:00 ~ 7/5 23:59"},
        {2, 1436065200, "7/5 12:00 ~ 7/12 11:59"},
        {3, 1436324400, "7/8 12:00 ~ 7/15 11:59"},
        {3, 1436324400 - 604800, "7/1 12:00 ~ 7/8 11:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArenaPeriod::label(c.start, ArenaPeriod::endOf(c.kind, c.start)), c.label) << c.kind;
}

class ArenaRewardTest : public CoreFixture { };

TEST_F(ArenaRewardTest, RankBandsAndTheLastParticipationRowReached)
{
    // The columns are the first rank of a band, then diamonds, crystals and coins. The row from 4
    // covers ranks 4 to 10 and the row from 11 covers 11 to 50; rank 51 gets no rank part.
    const ArenaReward::Table rank = {{"1", "50", "500", "5000"}, {"2", "40", "400", "4000"}, {"3", "30", "300", "3000"},
                                     {"4", "20", "200", "2000"}, {"11", "10", "100", "1000"}};
    // Only the row with the highest least value reached pays; the rows are not summed. Old rank 11
    // with value 10 gets 10 + 1 diamonds, 100 + 5 crystals and 1000 + 5 coins.
    const ArenaReward::Table join = {{"0", "0", "1", "1"}, {"3", "0", "3", "3"}, {"10", "1", "5", "5"}};
    struct Case {
        int oldRank;
        int value; // round, or PVP wins
        int diamond;
        int crystal;
        int coin;
    } cases[] = {
        {1, 0, 50, 501, 5001},   {2, 2, 40, 401, 4001}, {3, 3, 30, 303, 3003}, {10, 9, 20, 203, 2003},
        {11, 10, 11, 105, 1005}, {50, 11, 11, 105, 1005}, {51, 3, 0, 3, 3},    {200, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        ArenaReward reward = ArenaReward::compute(rank, join, c.oldRank, c.value);
        EXPECT_EQ(reward.diamond, c.diamond) << c.oldRank << "/" << c.value;
        EXPECT_EQ(reward.crystal, c.crystal) << c.oldRank << "/" << c.value;
        EXPECT_EQ(reward.coin, c.coin) << c.oldRank << "/" << c.value;
    }
    // A round below every row's least value, and missing tables, add nothing.
    const ArenaReward::Table fromOne = {{"1", "0", "2", "2"}};
    EXPECT_EQ(ArenaReward::compute({}, fromOne, 60, 0).crystal, 0);
    EXPECT_EQ(ArenaReward::compute({}, {}, 1, 10).coin, 0);
    // A rank table cut short pays no rank part for the bands it lacks.
    EXPECT_EQ(ArenaReward::compute({{"1", "9", "9", "9"}}, {}, 5, 0).diamond, 0);
}

} // namespace
