// The owned characters filtered by attribute and ordered by the ten sort keys, on one prepared
// set with ties of rarity, level, HP and attack and one evolved character.
#include "CoreFixture.h"

#include "Common.h"
#include "UD.h"

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace {

class SortedCharaRecords : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // id, name, description, icon, ss, attribute, rarity, then the evolution columns.
        writeCsv("chara_master", "h\nh\n"
                                 "1,A,d,1,1,1,3,0,0,0,0,1,3,101,101,0,0,6,201,201\n"
                                 "2,B,d,2,2,2,5,0,0,0,0,2,3,102,102,0,0,6,202,202\n"
                                 "3,C,d,3,3,3,3,0,0,0,0,3,3,103,103,0,0,6,203,203\n"
                                 "4,D,d,4,4,3,1,0,0,0,0,3,3,104,104,0,0,6,204,204\n"
                                 "5,E,d,5,5,4,4,0,0,0,0,4,3,105,105,0,0,6,205,205\n"
                                 "6,F,d,6,6,5,2,0,0,0,0,5,3,106,106,0,0,6,206,206\n");
        // Level rows: HP (column 6) and attack (column 7).
        levels(1, { { 800, 900 }, { 850, 950 }, { 900, 1100 } });
        levels(2, { { 1100, 700 } });
        levels(3, { { 1000, 1000 }, { 1050, 1050 } });
        levels(4, { { 850, 1000 }, { 900, 1100 } });
        levels(5, { { 1150, 550 }, { 1200, 600 } });
        levels(6, { { 600, 1000 }, { 650, 1050 }, { 700, 1100 } });
        // Count 1: HP x 120 %, attack x 110 %.
        writeCsv("evolution", "h\nh\n1,120,110,105,110\n");
        // id: kind, level -> HP, attack, rarity, attribute
        own(3, 2); // 1: 1050, 1050, 3, 3
        own(1, 3); // 2: 900, 1100, 3, 1
        own(4, 2); // 3: 900, 1100, 1, 3
        own(3, 1); // 4: evolved once: 1200, 1100, 3, 3
        own(2, 1); // 5: 1100, 700, 5, 2
        own(6, 3); // 6: 700, 1100, 2, 5
        own(5, 2); // 7: 1200, 600, 4, 4
        own(1, 1); // 8: 800, 900, 3, 1
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("character_evolution", "user_character_id, count", "4, 1"));
        // A party member is listed like any other.
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_character", "deck_number = 1, leader_flag = 1", "id = 5"));
    }

    void levels(int kind, const std::vector<std::pair<int, int>>& rows)
    {
        std::string text = "h\nh\n";
        for (std::size_t i = 0; i < rows.size(); ++i)
            text += std::to_string(i + 1) + ",0,0,0,0,0," + std::to_string(rows[i].first) + ","
                + std::to_string(rows[i].second) + ",30,1.50\n";
        writeCsv("chara/chara_" + std::to_string(kind), text);
    }
    static void own(int kind, int level)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("user_character", "chara_id, level",
                                                        std::to_string(kind) + ", " + std::to_string(level)));
    }

    static std::vector<int> sortedIds(int attribute, int sortId)
    {
        UD::saveInt("SortAttribute", attribute);
        UD::saveInt("SortID", sortId);
        std::vector<int> ids;
        for (const auto& record : Common::getInstance()->getSortedUserCharaRecords())
            ids.push_back(record.at("id"));
        return ids;
    }
};

TEST_F(SortedCharaRecords, EveryKeyAgainstEveryFilter)
{
    struct Case {
        int sortId;
        std::vector<int> all;     // "SortAttribute" 0
        std::vector<int> third;   // "SortAttribute" 3: ids 1, 3, 4
    } cases[] = {
        { 0, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 1, 3, 4 } },
        { 1, { 8, 7, 6, 5, 4, 3, 2, 1 }, { 4, 3, 1 } },
        { 2, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 1, 3, 4 } },
        { 3, { 2, 6, 1, 3, 7, 4, 5, 8 }, { 1, 3, 4 } },
        { 4, { 4, 5, 8, 1, 3, 7, 2, 6 }, { 4, 1, 3 } },
        // Rarity ties (1, 2, 4, 8) keep id order both ways; the evolved 4 keeps its rarity.
        { 5, { 5, 7, 1, 2, 4, 8, 6, 3 }, { 1, 4, 3 } },
        { 6, { 3, 6, 1, 2, 4, 8, 7, 5 }, { 3, 1, 4 } },
        // The evolved 4 sorts with HP 1200, tied with 7.
        { 7, { 4, 7, 5, 1, 2, 3, 8, 6 }, { 4, 1, 3 } },
        { 8, { 6, 8, 2, 3, 1, 5, 4, 7 }, { 3, 1, 4 } },
        // Attack 1000 x 110 % = 1100 ties with 2, 3 and 6.
        { 9, { 2, 3, 4, 6, 1, 8, 5, 7 }, { 3, 4, 1 } },
        { 10, { 7, 5, 8, 1, 2, 3, 4, 6 }, { 1, 3, 4 } },
        // Out of range: as 0.
        { 11, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 1, 3, 4 } },
        { -1, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 1, 3, 4 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sortedIds(0, c.sortId), c.all) << "SortID " << c.sortId;
        EXPECT_EQ(sortedIds(3, c.sortId), c.third) << "SortID " << c.sortId;
        EXPECT_TRUE(sortedIds(6, c.sortId).empty()) << "SortID " << c.sortId;
        EXPECT_TRUE(sortedIds(-2, c.sortId).empty()) << "SortID " << c.sortId;
    }
}

TEST_F(SortedCharaRecords, RecordsHoldTheirFourColumns)
{
    UD::saveInt("SortAttribute", 2);
    UD::saveInt("SortID", 9);
    auto records = Common::getInstance()->getSortedUserCharaRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (Common::IntMap{ { "id", 5 }, { "chara_id", 2 }, { "level", 1 }, { "deck_number", 1 } }));
}

TEST_F(SortedCharaRecords, RecordsWithoutTheirTableRowsStayListedWithKeyZero)
{
    own(99, 1); // 9: no chara_master row
    own(1, 7);  // 10: no level row 7
    own(3, 1);  // 11: an evolution count without its "evolution" row
    ASSERT_TRUE(WXSqlite::getInstance()->insertData("character_evolution", "user_character_id, count", "11, 4"));
    engine::LogCapture log;
    EXPECT_EQ(sortedIds(0, 9), (std::vector<int>{ 2, 3, 4, 6, 1, 8, 5, 7, 9, 10, 11 }));
    EXPECT_TRUE(log.contains("no row"));
    EXPECT_EQ(sortedIds(0, 8), (std::vector<int>{ 9, 10, 11, 6, 8, 2, 3, 1, 5, 4, 7 }));
    EXPECT_EQ(sortedIds(0, 5), (std::vector<int>{ 5, 7, 1, 2, 4, 8, 10, 11, 6, 3, 9 }));
    // A kind without a master row has no attribute: no filter keeps it.
    EXPECT_EQ(sortedIds(1, 0), (std::vector<int>{ 2, 8, 10 }));
}

TEST_F(SortedCharaRecords, NoOwnedCharactersGiveAnEmptyListForEveryKey)
{
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_character", "id > 0"));
    for (int sortId = -1; sortId <= 11; ++sortId)
        EXPECT_TRUE(sortedIds(0, sortId).empty()) << sortId;
}

TEST(SortComparators, TiesGoByIndexInBothDirections)
{
    using D = Common::sortData;
    struct Case {
        D a, b;
        bool asc, desc;
    } cases[] = {
        { { 0, 5 }, { 1, 7 }, true, false },
        { { 0, 7 }, { 1, 5 }, false, true },
        { { 0, 5 }, { 1, 5 }, true, true },
        { { 1, 5 }, { 0, 5 }, false, false },
        { { 0, -3 }, { 1, 2 }, true, false }, // signed keys
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Common::sortAsc(c.a, c.b), c.asc) << c.a.index << "," << c.a.key;
        EXPECT_EQ(Common::sortDesc(c.a, c.b), c.desc) << c.a.index << "," << c.a.key;
    }
}

} // namespace
