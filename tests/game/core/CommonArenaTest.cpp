/*
 * Checks how Common finds the current arena's round, line-up and record. mArenaMode selects the
 * source: 2 reads the weekly csv, 1 the csv of the day, and 3 the PVP members kept in the
 * settings. The round comes from database rows that the tests edit between calls, and each call
 * sees the new value. SetUp puts the shared Common object into weekly mode with enemy 1, so a mode
 * left by an earlier test has no effect.
 */
#include "CoreFixture.h"

#include "Common.h"
#include "UD.h"

namespace {

class ArenaDataTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        mCommon = Common::getInstance();
        mCommon->mArenaMode = 2;
        mCommon->mPVPEnemyNo = 1;
    }

    // Reduces the line-up to its ids in order, which is enough to check selection and sorting.
    std::vector<int> ids()
    {
        std::vector<int> out;
        for (const auto& enemy : mCommon->getCurrentArenaEnemyCharacters())
            out.push_back(enemy.at("charaID"));
        return out;
    }

    Common* mCommon = nullptr;
};

} // namespace

TEST_F(ArenaDataTest, WeeklyRoundPicksItsRowsInFileOrder)
{
    // Data starts after two header lines. The columns are round, character id, level, HP, attack,
    // defense and speed.
    writeCsv("arena", "h\nh\n1,11,5,-1.0,-1.0,-1.0,-1.0\n1,12,5,1,1,1,1\n1,13,5,1,1,1,1\n"
                      "2,21,9,900.5,-1.0,30,4\n2,22,8,-1.0,70,-1.0,2.5\n");
    EXPECT_EQ(mCommon->getCurrentArenaRound(), 1);
    EXPECT_EQ(ids(), (std::vector<int>{11, 12, 13}));
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena", "round = 2", "id = 1"));
    EXPECT_EQ(mCommon->getCurrentArenaRound(), 2);
    auto lineUp = mCommon->getCurrentArenaEnemyCharacters();
    ASSERT_EQ(lineUp.size(), 2u);
    EXPECT_EQ(lineUp[0], (Common::IntMap{{"charaID", 21}, {"charaLevel", 9}}));
    // The -1 entries come through unchanged; they are not replaced by a default here.
    auto stats = mCommon->getCurrentArenaEnemyCharactersFloat();
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0], (Common::FloatMap{{"HP", 900.5f}, {"attack", -1.f}, {"defense", 30.f},
                                          {"speed", 4.f}}));
    EXPECT_FLOAT_EQ(stats[1].at("speed"), 2.5f);

    // A round without rows gives empty lists and does not fall back to an earlier round.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena", "round = 3", "id = 1"));
    EXPECT_TRUE(mCommon->getCurrentArenaEnemyCharacters().empty());
    EXPECT_TRUE(mCommon->getCurrentArenaEnemyCharactersFloat().empty());
}

TEST_F(ArenaDataTest, DailyArenaReadsTheTableOfTheDay)
{
    writeCsv("arenadaily_1", "h\nh\n1,101,1\n");
    writeCsv("arenadaily_3", "h\nh\n1,301,1\n1,302,1\n");
    mCommon->mArenaMode = 1;
    // Days below 1 read table 1, day 3 reads its own, and day 5 has no file and gives an empty
    // line-up.
    struct Case {
        int day;
        std::vector<int> ids;
    } cases[] = {{0, {101}}, {-2, {101}}, {3, {301, 302}}, {5, {}}};
    for (const auto& c : cases) {
        UD::saveInt("DayOfWeekID", c.day);
        EXPECT_EQ(ids(), c.ids) << c.day;
    }
    // In daily mode the round comes from arena_daily, not from the weekly arena row.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_daily", "round = 6", "id = 1"));
    EXPECT_EQ(mCommon->getCurrentArenaRound(), 6);
}

TEST_F(ArenaDataTest, PvpLineUpSkipsEmptyMembers)
{
    mCommon->mArenaMode = 3;
    // A member counts only if both id and level are nonzero: enemy 1 loses slot 3 to a zero id,
    // enemy 2 loses slot 5 to a zero level.
    for (int k = 1; k <= 5; ++k) {
        std::string one = "PVPEnemy1Chara" + std::to_string(k);
        std::string two = "PVPEnemy2Chara" + std::to_string(k);
        UD::saveInt((one + "ID").c_str(), k == 3 ? 0 : 10 + k);
        UD::saveInt((one + "Level").c_str(), 20 + k);
        UD::saveInt((one + "EvolutionCount").c_str(), k);
        UD::saveInt((two + "ID").c_str(), 50 + k);
        UD::saveInt((two + "Level").c_str(), k == 5 ? 0 : 1);
    }
    EXPECT_EQ(ids(), (std::vector<int>{11, 12, 14, 15}));
    // Index 2 is slot 4, because slot 3 was dropped: id 10 + 4, level 20 + 4, evolution count 4.
    EXPECT_EQ(mCommon->getCurrentArenaEnemyCharacters()[2],
              (Common::IntMap{{"charaID", 14}, {"charaLevel", 24}, {"charaEvolutionCount", 4}}));
    mCommon->mPVPEnemyNo = 2;
    EXPECT_EQ(ids(), (std::vector<int>{51, 52, 53, 54}));
    // Nothing was saved for enemy 7, so each slot reads as zero and is skipped.
    mCommon->mPVPEnemyNo = 7;
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(mCommon->getCurrentArenaRound(), 1);
    EXPECT_TRUE(mCommon->getCurrentArenaEnemyCharactersFloat().empty());
}

TEST_F(ArenaDataTest, PvpRecordReadsTheStoredRowOrZeros)
{
    EXPECT_EQ(mCommon->getCurrentPVPRecord(), (Common::IntMap{{"point", 0}, {"win", 0}, {"lose", 0}}));
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_pvp", "point = 40, win = 3, lose = 1",
                                                    "id = 1"));
    EXPECT_EQ(mCommon->getCurrentPVPRecord(), (Common::IntMap{{"point", 40}, {"win", 3}, {"lose", 1}}));
    // The condition "1" holds for every row, so this empties the table; a missing record then
    // reads like a fresh one.
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("arena_pvp", "1"));
    EXPECT_EQ(mCommon->getCurrentPVPRecord(), (Common::IntMap{{"point", 0}, {"win", 0}, {"lose", 0}}));
    // Still in weekly mode from SetUp: without an arena row the round falls back to 1.
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("arena", "1"));
    EXPECT_EQ(mCommon->getCurrentArenaRound(), 1);
}
