/*
 * Checks the smaller services around Common: saved settings, tutorial counters, missions and the
 * character book, url escaping, evolution phases and shop upgrades. Their input comes from the
 * settings store, from database rows and from csv tables that the tests write first. Some methods
 * return their answer, while the upgrade and effect setters copy results into fields of the shared
 * Common object. Those fields do not follow later changes by themselves, so the tests call the
 * setter or initialize() again before reading them.
 */
#include "CoreFixture.h"

#include "Common.h"
#include "UD.h"

#include "engine/base/Log.h"

using CommonServicesTest = CoreFixture;

namespace {

// Gives -1 when no row matches, so a missing row cannot pass for a stored 0.
int column(const char* columns, const char* table, const std::string& where, const char* name)
{
    auto rows = WXSqlite::getInstance()->selectData(columns, table, where);
    return rows.empty() ? -1 : rows.front().at(name);
}

} // namespace

TEST_F(CommonServicesTest, SettingsReadAsZeroFalseOrEmptyUntilSaved)
{
    EXPECT_EQ(UD::loadInt("Never"), 0);
    EXPECT_FALSE(UD::loadBool("Never"));
    EXPECT_EQ(UD::loadString("Never"), "");
    UD::saveInt("Count", -4);
    UD::saveBool("Flag", true);
    UD::saveString("Name", "名前");
    // Saved at once: a fresh read of the file sees them.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(UD::loadInt("Count"), -4);
    EXPECT_TRUE(UD::loadBool("Flag"));
    EXPECT_EQ(UD::loadString("Name"), "名前");
}

TEST_F(CommonServicesTest, TutorialCountersMoveOnlyAtTheirStep)
{
    auto* common = Common::getInstance();
    // A step succeeds only when its argument equals the stored counter: at 1, step 2 is refused,
    // then steps 1 and 2 move it to 3.
    UD::saveInt("TutorialIDType4", 1);
    EXPECT_FALSE(common->updateTutorialIDType4(2));
    EXPECT_EQ(UD::loadInt("TutorialIDType4"), 1);
    EXPECT_TRUE(common->updateTutorialIDType4(1));
    EXPECT_TRUE(common->updateTutorialIDType4(2));
    EXPECT_EQ(UD::loadInt("TutorialIDType4"), 3);

    using Update = bool (Common::*)(int);
    // These counters were never saved and start at 0, so step 0 works once and then no longer
    // matches. Pairing each method with its key shows that it moves its own counter.
    std::pair<const char*, Update> counters[] = {
        {"TutorialID", &Common::updateTutorialID},
        {"TutorialIDType2", &Common::updateTutorialIDType2},
        {"TutorialIDType3", &Common::updateTutorialIDType3},
        {"TutorialIDType5", &Common::updateTutorialIDType5},
        {"TutorialIDType6", &Common::updateTutorialIDType6},
        {"TutorialIDType7", &Common::updateTutorialIDType7},
        {"TutorialIDType8", &Common::updateTutorialIDType8},
    };
    for (const auto& [key, update] : counters) {
        EXPECT_TRUE((common->*update)(0)) << key;
        EXPECT_FALSE((common->*update)(0)) << key;
        EXPECT_EQ(UD::loadInt(key), 1) << key;
    }
    EXPECT_EQ(UD::loadInt("TutorialIDType4"), 3);
}

TEST_F(CommonServicesTest, MissionsAndBook)
{
    auto* common = Common::getInstance();
    // The amount is added to the progress, not stored in its place: 1 + 2 gives 3.
    common->setMissionProgress(6, 1);
    common->setMissionProgress(6, 2);
    EXPECT_EQ(column("progress", "mission", "id = 6", "progress"), 3);
    EXPECT_EQ(column("progress", "mission", "id = 5", "progress"), 0);

    // The result tells whether the id was new, so recording it a second time gives false and adds
    // no row.
    EXPECT_TRUE(common->recordOnBook("12"));
    EXPECT_FALSE(common->recordOnBook("12"));
    // Only the number of a downloaded id reaches the statement.
    EXPECT_TRUE(common->recordOnBook("13); DELETE FROM mission; --"));
    // The condition "1" selects every row: the book holds 12 and 13, and all seven missions are
    // still there.
    EXPECT_EQ(WXSqlite::getInstance()->selectData("id", "character_book", "1").size(), 2u);
    EXPECT_EQ(WXSqlite::getInstance()->selectData("id", "mission", "1").size(), 7u);
}

TEST_F(CommonServicesTest, UrlEscaping)
{
    auto* common = Common::getInstance();
    // A space becomes %20, not a plus, and the marks - . _ ~ stay as they are.
    EXPECT_EQ(common->urlEncode("a b-._~+/"), "a%20b-._~%2B%2F");
    EXPECT_EQ(common->urlEncode("勇者"), "%E5%8B%87%E8%80%85");
    EXPECT_EQ(common->urlDecode("%E5%8B%87%E8%80%85"), "勇者");
    // A plus stays a plus, hex digits work in either case, and a % without two hex digits is kept
    // as text.
    EXPECT_EQ(common->urlDecode("a+b%2b%2Bc%zz"), "a+b++c%zz");
    // The length is given because a plain literal would end at the zero byte, which decoding has
    // to keep.
    EXPECT_EQ(common->urlDecode("x%00y"), std::string("x\0y", 3));
}

TEST_F(CommonServicesTest, EvolutionPhases)
{
    // Master row of character 1: phase 1 lasts to 3 evolutions, phase 2 to 6.
    std::string row = "1";
    // Each column holds its index times 100, except the phase limits in 12 and 17, so an answer
    // names its source: icon 1300 comes from column 13.
    for (int c = 1; c < 20; ++c)
        row += "," + std::to_string(c == 12 ? 3 : c == 17 ? 6 : c * 100);
    std::string zeroRow = "2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    writeCsv("chara_master", "h\nh\n" + row + "\n" + zeroRow + "\n");
    auto* db = WXSqlite::getInstance();
    ASSERT_TRUE(db->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                               "1, 1, 0, 0"));
    ASSERT_TRUE(db->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                               "2, 1, 0, 0"));

    // The edges matter: 3 is the last count of phase 1 and 4 the first of phase 2. At 6 the phase
    // is still 2 but no further evolution is possible, and 7 lies past both phases.
    struct Case {
        int count;  // 0: no character_evolution row
        int phase, icon, ss, evolvable;
    } cases[] = {
        {0, 0, 0, 0, 1},       {1, 1, 1300, 1400, 1}, {3, 1, 1300, 1400, 1},
        {4, 2, 1800, 1900, 1}, {5, 2, 1800, 1900, 1}, {6, 2, 1800, 1900, 0},
        {7, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Removes the previous case's row, so a count of 0 really means no row.
        db->deleteData("character_evolution", "1");
        if (c.count > 0) {
            ASSERT_TRUE(db->insertData("character_evolution", "user_character_id, count",
                                       "1, " + std::to_string(c.count)));
        }
        auto answer = Common::getInstance()->getCharaEvolution(1);
        EXPECT_EQ(answer, (Common::IntMap{{"count", c.count}, {"phase", c.phase},
                                          {"iconID", c.icon}, {"SSID", c.ss},
                                          {"evolvableFlag", c.evolvable}}))
            << c.count;
    }
    // Character 2 has zeros for all its limits, so it has no phase to evolve into.
    EXPECT_EQ(Common::getInstance()->getCharaEvolution(2).at("evolvableFlag"), 0);
    // An unknown owned character reads as phase 0, not evolvable, without a crash.
    EXPECT_EQ(Common::getInstance()->getCharaEvolution(99).at("evolvableFlag"), 0);
}

TEST_F(CommonServicesTest, UpgradeValuesAddTheBoughtLevels)
{
    writeCsv("default", "h\nh\n1000,5000\n1,1\n2,900\n3,30\n4,10\n5,100\n6,20\n7,5\n8,3\n");
    // Each shop row maps an id to the key of its level table, here item_1 to item_9. Keys without
    // a table add nothing.
    std::string shop = "h\nh\n";
    for (int i = 1; i <= 9; ++i)
        shop += std::to_string(i) + "," + std::to_string(i) + "\n";
    writeCsv("shop_item", shop);
    writeCsv("shop_item/item_1", "h\nh\n1,x,5\n2,x,5\n3,x,10\n");
    writeCsv("shop_item/item_3", "h\nh\n1,x,5\n2,x,5\n3,x,10\n");
    writeCsv("shop_item/item_4", "h\nh\n1,x,2\n3,x,4\n2,x,8\n");  // out of order
    writeCsv("shop_item/item_5", "h\nh\n0,x,7\n1,x,1\n");        // level 0 always counts
    auto* common = Common::getInstance();
    auto* db = WXSqlite::getInstance();

    // Nothing is bought yet, so the defaults show through, except the fever rates: 10 plus the 7
    // of item 5's level 0 row gives 17.
    common->setCoinLimit();
    common->setFeverDurationAndStandBy();
    common->setFeverCharaAndCoinDropRate();
    common->setItemDropRate();
    EXPECT_EQ(common->mCoinLimit, 5000);
    EXPECT_EQ(common->mFeverStandBy, 900);
    EXPECT_EQ(common->mFeverDuration, 30);
    EXPECT_EQ(common->mFeverCharaDropRate, 17);
    EXPECT_EQ(common->mFeverCoinDropRate, 17);
    EXPECT_EQ(common->mItemDropRate, 3);

    for (const char* values : {"1, 2", "3, 2", "4, 2", "5, 1"})
        ASSERT_TRUE(db->insertData("shop_item", "id, level", values));
    common->initialize();
    // Levels 1 and 2 add 5 each to 5000; the 10 of level 3 is not bought.
    EXPECT_EQ(common->mCoinLimit, 5010);
    // Item 3 also sums to 5 + 5, and each unit takes 60 off the stand-by time.
    EXPECT_EQ(common->mFeverStandBy, 900 - 600);
    // Reading stops at the first level above the bought one. Level 3 comes second in the file, so
    // the 8 of level 2 is not reached and 30 + 2 remains.
    EXPECT_EQ(common->mFeverDuration, 32);
    // 10 + 7 for level 0 + 1 for level 1.
    EXPECT_EQ(common->mFeverCharaDropRate, 18);
    EXPECT_EQ(common->mFeverCoinDropRate, 18);
    EXPECT_EQ(common->mTapDamageRate, 100);
    EXPECT_EQ(common->mCoinDropRate, 20);
    EXPECT_EQ(common->mCharaDropRate, 5);
}

TEST_F(CommonServicesTest, MissingTablesGiveZeroValuesWithoutACrash)
{
    auto* common = Common::getInstance();
    common->initialize();
    EXPECT_EQ(common->mCoinLimit, 0);
    EXPECT_EQ(common->mFeverStandBy, 0);
    // An upgrade key that would leave the csv folder is not followed: the path it names
    // exists (item_x/ is a real folder), so following it would add the planted 1000.
    writeCsv("shop_item", "h\nh\n1,x/../../../planted\n");
    writeCsv("default", "h\nh\n1,40\n");
    writeCsv("shop_item/item_x/placeholder", "h\nh\n");
    // A level 0 row counts without a purchase, so following the key would show as 1040 instead of
    // 40.
    writeFile("resource/planted.csv", "h\nh\n0,x,1000\n");
    // Capturing has to begin before the call that writes the message.
    engine::LogCapture log;
    common->setCoinLimit();
    EXPECT_EQ(common->mCoinLimit, 40);
    EXPECT_TRUE(log.contains("shop_item 1: upgrade key is not a table name"));
}

TEST_F(CommonServicesTest, EffectCutFlagFollowsTheSettings)
{
    // The field is a copy of the setting, so each save needs a call to setEffectCutFlag before the
    // field shows it.
    UD::saveBool("EffectCutFlag", true);
    Common::getInstance()->setEffectCutFlag();
    EXPECT_TRUE(Common::getInstance()->mEffectCutFlag);
    UD::saveBool("EffectCutFlag", false);
    Common::getInstance()->setEffectCutFlag();
    EXPECT_FALSE(Common::getInstance()->mEffectCutFlag);
}
