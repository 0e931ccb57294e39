// WXSqlite's checked transaction on the real encrypted files: everything lands or nothing,
// the new row's id read inside the transaction, a key clash that may be skipped, and a guarded
// update that must change a row.
#include "CoreFixture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>

#include <string>
#include <vector>

namespace {

using Statement = WXSqlite::Statement;
using Check = Statement::Check;

class WXSqliteTransaction : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(db()->updateData("user_parameter", "diamond = 30", "id = 1"));
        ASSERT_TRUE(db()->insertData("character_book", "id", "7"));
    }
    static WXSqlite* db() { return WXSqlite::getInstance(); }
    static std::size_t count(const char* table) { return db()->selectData("*", table, "1").size(); }
    static int diamonds() { return db()->selectData("diamond", "user_parameter", "id = 1").at(0).at("diamond"); }

    // A character, its skill bound to the new row's id, its book entry and a charge of 10.
    static std::vector<Statement> draw(int charaId)
    {
        const std::string id = std::to_string(charaId);
        return {
            { "INSERT INTO user_character (chara_id, level, deck_number, leader_flag) VALUES (" + id + ", 3, 0, 0)",
                Check::NewRow },
            { "INSERT INTO character_skill (user_character_id, skill_id, count) VALUES (:row_id, 4, 2)", Check::Runs },
            { "INSERT INTO character_book (id) VALUES (" + id + ")", Check::MayExist },
            { "UPDATE user_parameter SET diamond = diamond - 10 WHERE id = 1 AND diamond >= 10", Check::ChangesRow },
        };
    }
};

TEST_F(WXSqliteTransaction, EveryStatementLandsWithTheNewRowIdsBound)
{
    // Two characters in one transaction, one of them already in the book.
    std::vector<Statement> statements = draw(7);
    for (const Statement& statement : draw(9))
        statements.push_back(statement);
    std::vector<int> ids;
    engine::LogCapture log;
    ASSERT_TRUE(db()->runInTransaction("user_character", statements, &ids));

    ASSERT_EQ(ids.size(), 2u);
    EXPECT_LT(ids[0], ids[1]);
    for (int id : ids) {
        auto skills
            = db()->selectData("skill_id, count", "character_skill", "user_character_id = " + std::to_string(id));
        ASSERT_EQ(skills.size(), 1u) << "the skill belongs to row " << id;
        EXPECT_EQ(skills[0].at("count"), 2);
    }
    EXPECT_EQ(count("character_book"), 2u) << "7 kept once, 9 added";
    EXPECT_EQ(diamonds(), 10);
    EXPECT_TRUE(log.contains("TRANSACTION SKIPPED: UNIQUE constraint failed: character_book.id"));
}

TEST_F(WXSqliteTransaction, OneFailedCheckLeavesEveryFileAsItWas)
{
    struct Case {
        const char* what;
        std::vector<Statement> statements;
        const char* logged;
    };
    // Four draws of 10 on a balance of 30.
    std::vector<Statement> unaffordable;
    for (int i = 0; i < 4; ++i)
        for (const Statement& statement : draw(9))
            unaffordable.push_back(statement);
    std::vector<Statement> brokenLast = draw(9);
    brokenLast.push_back({ "INSERT INTO nowhere (id) VALUES (1)", Check::Runs });
    std::vector<Statement> clashNotAllowed = draw(9);
    clashNotAllowed.push_back({ "INSERT INTO character_book (id) VALUES (7)", Check::Runs });
    std::vector<Statement> smuggled = draw(9);
    smuggled[1].sql += "; DELETE FROM character_book";
    std::vector<Statement> noRowToCharge = draw(9);
    noRowToCharge[3].sql = "UPDATE user_parameter SET diamond = diamond - 10 WHERE id = 2";

    const Case cases[] = {
        { "the balance runs out on the fourth charge", unaffordable, "no row changed by UPDATE user_parameter" },
        { "a later statement fails", brokenLast, "no such table: nowhere" },
        { "a key clash where none is allowed", clashNotAllowed, "UNIQUE constraint failed" },
        { "a second statement behind one", smuggled, "more than one statement" },
        { "a guarded update that matches no row", noRowToCharge, "no row changed" },
    };
    for (const Case& c : cases) {
        std::vector<int> ids { -1 };
        engine::LogCapture log;
        EXPECT_FALSE(db()->runInTransaction("user_character", c.statements, &ids)) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        EXPECT_EQ(ids, std::vector<int> { -1 }) << c.what << ": no ids of rows that are gone";
        EXPECT_EQ(count("user_character"), 0u) << c.what;
        EXPECT_EQ(count("character_skill"), 0u) << c.what;
        EXPECT_EQ(count("character_book"), 1u) << c.what;
        EXPECT_EQ(diamonds(), 30) << c.what;
    }
}

// The evolution count lives in data3.sqlite: attached under the same key, one commit covers both.
TEST_F(WXSqliteTransaction, AcrossFilesEverythingLandsOrNothing)
{
    const std::vector<std::string> files { "user_parameter", "character_evolution" };
    auto step = [](int owner) {
        return std::vector<Statement> {
            { "UPDATE user_parameter SET diamond = diamond - 10 WHERE id = 1 AND diamond >= 10", Check::ChangesRow },
            { "INSERT INTO character_evolution (user_character_id, count) VALUES (" + std::to_string(owner) + ", 1)",
                Check::Runs },
        };
    };
    ASSERT_TRUE(db()->runAcrossFiles(files, step(4)));
    EXPECT_EQ(diamonds(), 20);
    EXPECT_EQ(count("character_evolution"), 1u) << "read back through its own file and key";

    // The second file's statement fails (owner 4 again): the first file's charge goes back too.
    engine::LogCapture log;
    EXPECT_FALSE(db()->runAcrossFiles(files, step(4)));
    EXPECT_TRUE(log.contains("UNIQUE constraint failed: character_evolution.user_character_id"));
    EXPECT_EQ(diamonds(), 20);
    // The first file's statement fails: nothing lands in the second.
    std::vector<Statement> unaffordable = step(5);
    unaffordable[0].sql = "UPDATE user_parameter SET diamond = diamond - 99 WHERE id = 1 AND diamond >= 99";
    EXPECT_FALSE(db()->runAcrossFiles(files, unaffordable));
    EXPECT_EQ(count("character_evolution"), 1u);
    EXPECT_EQ(diamonds(), 20);
}

TEST_F(WXSqliteTransaction, AcrossFilesAMissingFileIsNotMadeAnew)
{
    const std::string path = db()->getDBPath3();
    ASSERT_EQ(std::remove(path.c_str()), 0);
    engine::LogCapture log;
    EXPECT_FALSE(db()->runAcrossFiles({ "user_parameter", "character_evolution" },
        { { "UPDATE user_parameter SET diamond = 0 WHERE id = 1", Check::ChangesRow } }));
    EXPECT_TRUE(log.contains("is missing"));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(path));
    EXPECT_EQ(diamonds(), 30);
}

TEST_F(WXSqliteTransaction, AFailureThatIsNoKeyClashIsNeverSkipped)
{
    refuseInserts("character_book");
    EXPECT_FALSE(db()->runInTransaction("user_character", draw(9)));
    EXPECT_EQ(count("user_character"), 0u);
    EXPECT_EQ(diamonds(), 30);
}

TEST_F(WXSqliteTransaction, RowIdsContinuePastDeletedRows)
{
    // Sale and evolution leave skill rows of deleted characters behind: a new character must
    // never take a deleted one's id.
    std::vector<int> first;
    ASSERT_TRUE(db()->runInTransaction("user_character", draw(9), &first));
    ASSERT_TRUE(db()->deleteData("user_character", "id = " + std::to_string(first.at(0))));
    std::vector<int> second;
    ASSERT_TRUE(db()->runInTransaction("user_character", draw(9), &second));
    EXPECT_GT(second.at(0), first.at(0));
}

} // namespace
