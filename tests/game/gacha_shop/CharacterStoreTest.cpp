// Storing new characters on the real encrypted database: the row, the skills by the level
// walk and the book entry with the price in one transaction; the guarded charge; nothing left
// behind by a failure; the first-run leader alone at the head of the party.
#include "game/core/CoreFixture.h"

#include "gacha_shop/CharacterStore.h"

#include "Common.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Handed to learnedSkills as its cell parser; the dirty table below counts on it reading "7; drop"
// as 7 and "2x" as 2.
int tableInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

TEST(CharacterSkillWalk, SkillsUpToTheLevelInTheTextOrderOfTheirIds)
{
    using Skills = std::vector<std::pair<int, int>>;
    const CharacterStore::Table steps = { { "1", "3", "1" }, { "5", "4", "1" }, { "10", "8", "1" } };
    // Skill 6 comes at levels 1 and 3, and at level 3 the later count 2 replaces the 1 instead of
    // adding to it. The 0 at level 2 is no skill and yields no entry.
    const CharacterStore::Table repeated
        = { { "1", "6", "1" }, { "2", "0", "0" }, { "3", "6", "2" }, { "4", "7", "1" } };
    // As text "10" sorts before "9", so the result opens with 10 although the table lists 9 first.
    const CharacterStore::Table textOrder = { { "1", "9", "1" }, { "1", "10", "3" } };
    // The one-cell row stops the walk, so skill 5 behind it is not learned even though level 2 is
    // reached.
    const CharacterStore::Table shortRow = { { "1", "2", "1" }, { "2" }, { "2", "5", "1" } };
    // Two cells carry trailing text and keep only their leading number, giving 7 with count 2; the
    // skill cell "x" has no number and gives no skill.
    const CharacterStore::Table dirty = { { "1", "12", "3" }, { "1", "7; drop", "2x" }, { "1", "x", "4" } };
    struct Case {
        const char* what;
        // Held by reference, so the named tables must outlive the cases. The empty table is a
        // temporary whose life the brace initialisation extends to that of the array.
        const CharacterStore::Table& table;
        int level;
        Skills expected;
    };
    const Case cases[] = {
        { "skills at 1, 5 and 10 drawn at 5", steps, 5, { { 3, 1 }, { 4, 1 } } },
        { "the same drawn at 1", steps, 1, { { 3, 1 } } },
        { "the same drawn at 12", steps, 12, { { 3, 1 }, { 4, 1 }, { 8, 1 } } },
        { "one skill at 1 and 3: the later count", repeated, 3, { { 6, 2 } } },
        { "\"10\" before \"9\"", textOrder, 1, { { 10, 3 }, { 9, 1 } } },
        { "a short row ends the table", shortRow, 2, { { 2, 1 } } },
        { "only the numbers reach the insert", dirty, 1, { { 12, 3 }, { 7, 2 } } },
        { "an empty table", {}, 1, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterStore::learnedSkills(c.table, c.level, tableInt), c.expected) << c.what;
}

// Each test starts with 25 diamonds, 10 crystals, a character 3 that learns skills at levels 1, 3
// and 4, and a character 5 that learns none.
class CharacterStoreTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The two "h" lines carry no data; each row after them is level, skill, count. Level 2 has
        // skill 0, so reaching it teaches nothing new.
        writeCsv("chara/chara_3", "h\nh\n1,11,1\n2,0,0\n3,12,2\n4,13,1\n");
        writeCsv("chara/chara_5", "h\nh\n1,0,0\n");
        // expectUntouched compares against these same two numbers, so change them together.
        ASSERT_TRUE(db()->updateData("user_parameter", "diamond = 25, crystal = 10", "id = 1"));
    }
    static WXSqlite* db() { return WXSqlite::getInstance(); }
    // The default condition "1" is true for every row, so leaving it out reads the whole table.
    static std::vector<WXSqlite::Row> rows(const char* columns, const char* table, const std::string& where = "1")
    {
        return db()->selectData(columns, table, where);
    }
    static int balance(const char* column) { return rows(column, "user_parameter", "id = 1").at(0).at(column); }
    // Nothing of a failed store may be there.
    void expectUntouched(const char* what) const
    {
        // Holds only in a test that has stored nothing beforehand: the three tables must be empty,
        // not merely unchanged.
        EXPECT_TRUE(rows("id", "user_character").empty()) << what;
        EXPECT_TRUE(rows("skill_id", "character_skill").empty()) << what;
        EXPECT_TRUE(rows("id", "character_book").empty()) << what;
        EXPECT_EQ(balance("diamond"), 25) << what;
        EXPECT_EQ(balance("crystal"), 10) << what;
    }
};

TEST_F(CharacterStoreTest, ACharacterArrivesWithItsSkillsAndBookEntryAndThePriceIsTaken)
{
    std::vector<int> ids;
    ASSERT_TRUE(CharacterStore::store({ { 3, 3 } }, { CharacterStore::Currency::Diamond, 10 }, &ids));
    ASSERT_EQ(ids.size(), 1u);
    auto stored = rows("id, chara_id, level, deck_number, leader_flag", "user_character");
    ASSERT_EQ(stored.size(), 1u);
    // Comparing the whole row also pins deck_number and leader_flag at 0: a stored character stays
    // outside the party.
    EXPECT_EQ(stored[0],
        (WXSqlite::Row {
            { "id", ids[0] }, { "chara_id", 3 }, { "level", 3 }, { "deck_number", 0 }, { "leader_flag", 0 } }));
    auto skills = rows("user_character_id, skill_id, count", "character_skill");
    ASSERT_EQ(skills.size(), 2u) << "levels 1 and 3; level 4 is above";
    EXPECT_EQ(skills[0], (WXSqlite::Row { { "user_character_id", ids[0] }, { "skill_id", 11 }, { "count", 1 } }));
    EXPECT_EQ(skills[1], (WXSqlite::Row { { "user_character_id", ids[0] }, { "skill_id", 12 }, { "count", 2 } }));
    EXPECT_EQ(rows("id", "character_book").at(0).at("id"), 3);
    EXPECT_EQ(balance("diamond"), 15);
    EXPECT_EQ(balance("crystal"), 10);
}

TEST_F(CharacterStoreTest, RepeatsAndSeenCharactersEachGetARowOfTheirOwn)
{
    // Character 3 is already in the book, so its book entry clashes on both draws below and must
    // not fail the store.
    ASSERT_TRUE(db()->insertData("character_book", "id", "3"));
    std::vector<int> ids;
    // The price is for the whole call, not for each character: three characters for 10 crystals
    // take the balance from 10 to 0.
    ASSERT_TRUE(
        CharacterStore::store({ { 3, 1 }, { 5, 1 }, { 3, 4 } }, { CharacterStore::Currency::Crystal, 10 }, &ids));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(rows("id", "user_character").size(), 3u);
    // The skills follow each row's own level: character 3 at level 1 has skill 11, character 5 has
    // none, and the second character 3 at level 4 has 11, 12 and 13.
    EXPECT_EQ(rows("skill_id", "character_skill", "user_character_id = " + std::to_string(ids[0])).size(), 1u);
    EXPECT_TRUE(rows("skill_id", "character_skill", "user_character_id = " + std::to_string(ids[1])).empty());
    EXPECT_EQ(rows("skill_id", "character_skill", "user_character_id = " + std::to_string(ids[2])).size(), 3u);
    EXPECT_EQ(rows("id", "character_book").size(), 2u) << "3 once, 5 added";
    EXPECT_EQ(balance("crystal"), 0) << "exactly the balance";
}

TEST_F(CharacterStoreTest, AFailureStoresNothingAndTakesNothing)
{
    struct Case {
        const char* what;
        std::vector<CharacterStore::NewCharacter> characters;
        CharacterStore::Price price;
        const char* refusedTable; // inserts into it fail, as on a full disk
    };
    // The first two prices are one above the balances of 25 and 10. In the third case character 5
    // has no skills, so only character 3's skill insert can be refused, and the row of 5 must be
    // gone as well.
    const Case cases[] = {
        { "diamonds short by one", { { 3, 1 } }, { CharacterStore::Currency::Diamond, 26 }, nullptr },
        { "crystals short", { { 3, 1 } }, { CharacterStore::Currency::Crystal, 11 }, nullptr },
        { "a skill cannot be written", { { 5, 1 }, { 3, 1 } }, { CharacterStore::Currency::Diamond, 10 },
            "character_skill" },
        { "the book cannot be written", { { 3, 1 } }, {}, "character_book" },
        { "a draw from an empty table", { { 0, 0 } }, { CharacterStore::Currency::Diamond, 10 }, nullptr },
    };
    for (const Case& c : cases) {
        if (c.refusedTable)
            refuseInserts(c.refusedTable);
        // The -1 shows whether the caller's list was touched: a failed store may neither clear it
        // nor add ids to it.
        std::vector<int> ids { -1 };
        EXPECT_FALSE(CharacterStore::store(c.characters, c.price, &ids)) << c.what;
        EXPECT_EQ(ids, std::vector<int> { -1 }) << c.what;
        expectUntouched(c.what);
        // The cases share one database, so the refusal is lifted again; left on, it could make a
        // later case fail for the wrong reason.
        if (c.refusedTable)
            refuseInserts(c.refusedTable, false);
    }
}

TEST_F(CharacterStoreTest, TheFirstRunLeaderStandsAloneAtTheHeadOfTheParty)
{
    // An accept cut short before its settings were saved left a leader behind.
    ASSERT_TRUE(db()->insertData("user_character", "chara_id, level, deck_number, leader_flag", "5, 1, 1, 1"));
    std::vector<int> ids;
    ASSERT_TRUE(CharacterStore::storeLeader({ 3, 2 }, &ids));
    ASSERT_EQ(ids.size(), 1u);
    // Either mark puts a row in this result, so the old leader must have lost both its deck number
    // and its leader flag.
    auto party = rows("id, chara_id", "user_character", "deck_number > 0 OR leader_flag > 0");
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(party[0], (WXSqlite::Row { { "id", ids[0] }, { "chara_id", 3 } }));
    EXPECT_EQ(rows("id", "user_character", "deck_number = 1 AND leader_flag = 1").size(), 1u);
    // At level 2 character 3 knows only skill 11 from level 1.
    EXPECT_EQ(rows("skill_id", "character_skill").size(), 1u);
    EXPECT_EQ(balance("diamond"), 25) << "free";

    // When the new leader cannot be written, the old one keeps its place.
    refuseInserts("character_skill");
    // No id list is passed, so ids[0] still names the leader stored above. Taking the marks off
    // that leader must be undone together with the failed insert.
    EXPECT_FALSE(CharacterStore::storeLeader({ 3, 1 }));
    party = rows("id", "user_character", "deck_number = 1 AND leader_flag = 1");
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(party[0].at("id"), ids[0]);
}

} // namespace
