/*
 * Exercises the game's encrypted SQLite storage. createDB() builds four database files from the
 * package's SQL scripts, and the select, insert, update and delete calls then choose a file by
 * table name. The fixture has already built the files when a test begins, so tests about a first
 * start delete them or move to another folder and call createDB() again. The key is derived from a
 * pass phrase, which is kept in a file beside the databases or set in the configuration. Results
 * are judged by return values and log lines, and by opening the files directly with sqlite3, past
 * the game's own code.
 */
#include "CoreFixture.h"

#include "DatabaseKey.h"

#include "engine/base/Log.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace {

// Returns at most the given number of bytes, fewer for a shorter file and none for a missing one.
// Small files are read whole by passing a generous limit.
std::string fileHead(const std::string& path, std::size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// Runs one statement on a file opened directly, with an optional key text.
int firstStatement(const std::string& path, const std::string* key)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    if (key)
        sqlite3_key(db, key->data(), static_cast<int>(key->size()));
    // Opening a file and setting a key do not read it yet, so a wrong key goes unnoticed until
    // now. Reading sqlite_master needs the first page, which decrypts only with the right key.
    int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

int valueOf(const std::vector<WXSqlite::Row>& rows, std::size_t index, const char* column)
{
    // Both lookups throw when the row or column is absent, so a missing value fails the test
    // instead of passing as some number.
    return rows.at(index).at(column);
}

} // namespace

using WXSqliteTest = CoreFixture;

TEST_F(WXSqliteTest, FirstStartBuildsFourEncryptedFilesInOrder)
{
    // createDB() leaves existing files alone, so the fixture's files have to go before the scripts
    // run again.
    for (const char* name : {"data.sqlite", "data2.sqlite", "data3.sqlite", "data4.sqlite"})
        std::filesystem::remove(writable() + name);
    engine::LogCapture log;
    WXSqlite::getInstance()->createDB();

    std::vector<std::string> built;
    // A match at position 0 means the line starts with the prefix, which is 10 characters long:
    // "SQL PATH: /some/dir/data2.sql" gives "data2.sql".
    for (const auto& line : log.lines())
        if (line.rfind("SQL PATH: ", 0) == 0)
            built.push_back(std::filesystem::path(line.substr(10)).filename().string());
    EXPECT_EQ(built, (std::vector<std::string>{"data.sql", "data2.sql", "data3.sql", "data4.sql"}));
    EXPECT_TRUE(log.contains("CREATE SQL: CREATE TABLE user_parameter"));
    EXPECT_FALSE(log.contains("ERROR CREATE SQL"));

    const std::string& key = DatabaseKey::keyText();
    for (const char* name : {"data.sqlite", "data2.sqlite", "data3.sqlite", "data4.sqlite"}) {
        std::string path = writable() + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        // An unencrypted SQLite file starts with this text. In an encrypted one the header is
        // scrambled as well.
        EXPECT_NE(fileHead(path, 16).rfind("SQLite format 3", 0), 0u) << name << " is plain text";
        EXPECT_NE(firstStatement(path, nullptr), SQLITE_OK) << name << " opened without a key";
        // Has the form of the real key, 64 hex digits inside x'...', so it is refused for its
        // value and not for its shape.
        std::string wrong = "x'" + std::string(64, '7') + "'";
        EXPECT_NE(firstStatement(path, &wrong), SQLITE_OK) << name << " opened with a wrong key";
        EXPECT_EQ(firstStatement(path, &key), SQLITE_OK) << name;
    }
    // Neither the pass phrase nor the key reaches the log.
    std::string phrase = fileHead(writable() + "passphrase", 12);
    for (const auto& line : log.lines()) {
        // An empty phrase would be found at position 0 of any line, so a pass phrase file that
        // could not be read fails here too.
        EXPECT_EQ(line.find(phrase), std::string::npos) << line;
        // Skips the leading x' and takes the 64 hex digits, so the key is also caught when logged
        // without its wrapping.
        EXPECT_EQ(line.find(key.substr(2, 64)), std::string::npos) << line;
    }
}

TEST_F(WXSqliteTest, ScriptsProvideTheRowsTheGameReads)
{
    auto* db = WXSqlite::getInstance();
    struct Case {
        const char* table;
        std::size_t rows;
    } cases[] = {
        {"user_parameter", 1}, {"fever", 1}, {"stage_normal", 1}, {"mission", 7}, {"arena", 1},
        {"arena_enemy", 5}, {"arena_daily", 1}, {"arena_daily_enemy", 5}, {"arena_pvp", 1},
        {"user_character", 0}, {"character_skill", 0}, {"character_evolution", 0},
        {"character_book", 0}, {"item", 0}, {"shop_item", 0}, {"stage_special", 0},
        {"campaign", 0},
    };
    // The condition "1" is true for every row, so the size is the row count of the table.
    for (const auto& c : cases)
        EXPECT_EQ(db->selectData("*", c.table, "1").size(), c.rows) << c.table;
    auto user = db->selectData("coin, diamond, crystal, stamina, stage_type, stage_id",
                               "user_parameter", "id = 1");
    ASSERT_EQ(user.size(), 1u);
    // Columns that are NULL or text are left out of a row, so six entries mean that all six
    // columns hold integers.
    EXPECT_EQ(user[0].size(), 6u);
    auto missions = db->selectData("id", "mission", "id IN (1, 2, 3, 4, 6, 7)");
    EXPECT_EQ(missions.size(), 6u);
}

TEST_F(WXSqliteTest, SecondStartKeepsEveryFileWithThePvpRecord)
{
    // One change in each of several tables; the last three live in data2, data3 and data4. Had the
    // second start run a script again, its change would be gone.
    auto* db = WXSqlite::getInstance();
    ASSERT_TRUE(db->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                               "7, 3, 1, 1"));
    ASSERT_TRUE(db->updateData("arena_daily", "round = 4", "id = 1"));
    ASSERT_TRUE(db->insertData("character_evolution", "user_character_id, count", "1, 1"));
    ASSERT_TRUE(db->updateData("arena_pvp", "point = 50, win = 2", "id = 1"));

    db->createDB();

    EXPECT_EQ(db->selectData("chara_id", "user_character", "1").size(), 1u);
    EXPECT_EQ(valueOf(db->selectData("round", "arena_daily", "id = 1"), 0, "round"), 4);
    EXPECT_EQ(db->selectData("count", "character_evolution", "1").size(), 1u);
    auto pvp = db->selectData("point, win, lose", "arena_pvp", "id = 1");
    ASSERT_EQ(pvp.size(), 1u);
    EXPECT_EQ(pvp[0].at("point"), 50);
    EXPECT_EQ(pvp[0].at("win"), 2);
}

TEST_F(WXSqliteTest, SelectReadsIntegersOnlyInTheDatabaseOrder)
{
    auto* db = WXSqlite::getInstance();
    // The deck numbers go in as 3, 1, 0, 2. Sorted and without the 0 they give characters 12, 14,
    // 11, which differs from the order of insertion, so the sorting has to come from the query.
    for (const char* values : {"11, 1, 3, 0", "12, 1, 1, 1", "13, 1, 0, 0", "14, 1, 2, 0"})
        ASSERT_TRUE(db->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                                   values));
    auto party = db->selectData("id, chara_id", "user_character",
                                "deck_number > 0 ORDER BY deck_number ASC");
    ASSERT_EQ(party.size(), 3u);
    EXPECT_EQ(valueOf(party, 0, "chara_id"), 12);
    EXPECT_EQ(valueOf(party, 1, "chara_id"), 14);
    EXPECT_EQ(valueOf(party, 2, "chara_id"), 11);
    // The table starts empty, so the four inserts got the ids 1 to 4.
    EXPECT_EQ(db->selectMax("id", "user_character"), 4);

    // NULL and text values are left out of their row's map.
    auto mixed = db->selectData("id, NULL AS nothing, 'text' AS words, 2.5 AS real",
                                "user_character", "id = 1");
    ASSERT_EQ(mixed.size(), 1u);
    // The 2.5 is left out as well, not cut down to 2: only values stored as integers reach the
    // map.
    EXPECT_EQ(mixed[0], (WXSqlite::Row{{"id", 1}}));
    EXPECT_TRUE(db->selectData("id", "user_character", "id = 99").empty());
}

TEST_F(WXSqliteTest, StatementResultsAndFailures)
{
    auto* db = WXSqlite::getInstance();
    // SQL's max() over no rows is NULL, which comes back as 0. A failed query gives 0 too, so the
    // number alone does not tell them apart.
    EXPECT_EQ(db->selectMax("id", "user_character"), 0);
    // True means that the statement ran, not that a row changed: no row has id 99.
    EXPECT_TRUE(db->updateData("user_parameter", "coin = 5", "id = 99"));
    EXPECT_TRUE(db->deleteData("user_character", "id = 99"));

    engine::LogCapture log;
    EXPECT_FALSE(db->updateData("user_parameter", "no_such_column = 1", "id = 1"));
    EXPECT_TRUE(log.contains("UPDATE ERROR: no such column: no_such_column"));
    EXPECT_FALSE(db->insertData("nowhere", "id", "1"));
    EXPECT_TRUE(log.contains("INSERT ERROR: no such table: nowhere"));
    EXPECT_FALSE(db->deleteData("nowhere", "1"));
    EXPECT_TRUE(log.contains("DELETE ERROR: no such table: nowhere"));
    // A failed select looks just like one without matches. Only the log line tells the difference.
    EXPECT_TRUE(db->selectData("id", "nowhere", "1").empty());
    EXPECT_EQ(db->selectMax("id", "nowhere"), 0);
    EXPECT_TRUE(log.contains("ERROR PREPARED SELECT"));
}

// Routing compares the whole name and its case, while SQLite itself ignores case in table names. A
// misspelt case therefore ends up in the wrong file instead of being forgiven.
TEST_F(WXSqliteTest, TablesAreRoutedByTheirExactName)
{
    struct Case {
        const char* table;
        const char* file;
    } cases[] = {
        {"arena_daily", "data2.sqlite"}, {"arena_daily_enemy", "data2.sqlite"},
        {"character_evolution", "data3.sqlite"}, {"arena_pvp", "data4.sqlite"},
        {"arena", "data.sqlite"}, {"Arena_Daily_Enemy", "data.sqlite"},
        {"arena_daily_enemy2", "data.sqlite"},
    };
    for (const auto& c : cases) {
        // A new capture for each table, so that a path logged for an earlier case cannot satisfy a
        // later one.
        engine::LogCapture log;
        WXSqlite::getInstance()->selectData("id", c.table, "1");
        EXPECT_TRUE(log.contains("GET DB PATH: " + writable() + c.file)) << c.table;
    }
    // The upper-case name reaches data.sqlite, where the table doesn't live.
    EXPECT_TRUE(WXSqlite::getInstance()->selectData("id", "Arena_Daily_Enemy", "1").empty());
}

TEST_F(WXSqliteTest, FailedScriptLeavesNoFileBehind)
{
    // A package whose second script breaks half-way.
    std::string package = mDir.file("package") + "/";
    std::filesystem::create_directories(package + "data");
    // The other three scripts stay sound, so the failure belongs to data2 alone.
    for (const char* name : {"data.sql", "data3.sql", "data4.sql"})
        std::filesystem::copy_file(sourceDir() + "/assets/data/" + name, package + "data/" + name);
    std::ofstream(package + "data/data2.sql")
        << "CREATE TABLE arena_daily (id INTEGER PRIMARY KEY, round INTEGER);\nBROKEN;\n";
    std::filesystem::remove(writable() + "data2.sqlite");
    auto* files = engine::FileUtils::getInstance();
    files->setPackageRoot(package);

    {
        engine::LogCapture log;
        WXSqlite::getInstance()->createDB();
        EXPECT_TRUE(log.contains("ERROR CREATE SQL: near \"BROKEN\""));
    }
    // The first statement had already made a table. A file left in that condition would count as
    // finished at the next start, because existing files are kept, and its rows would never be
    // filled in.
    EXPECT_FALSE(std::filesystem::exists(writable() + "data2.sqlite"));

    // A missing script is a failure too, not an empty database.
    std::filesystem::remove(package + "data/data2.sql");
    WXSqlite::getInstance()->createDB();
    EXPECT_FALSE(std::filesystem::exists(writable() + "data2.sqlite"));

    // The next start with a sound package builds the file.
    files->setPackageRoot(sourceDir() + "/assets/");
    // Nothing has to be deleted first: the failed starts left no file, so this one builds it.
    WXSqlite::getInstance()->createDB();
    EXPECT_EQ(WXSqlite::getInstance()->selectData("round", "arena_daily", "id = 1").size(), 1u);
}

TEST_F(WXSqliteTest, ScriptsComeFromThePackageRootOnly)
{
    // A downloaded tree on the search path must not supply the creation scripts.
    writeFile("resource/data/data.sql", "CREATE TABLE planted (id INTEGER);");
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({writable() + "resource/"});
    std::filesystem::remove(writable() + "data.sqlite");
    WXSqlite::getInstance()->createDB();
    // This row can only come from the package's script, since the planted one does not create
    // user_parameter.
    EXPECT_EQ(WXSqlite::getInstance()->selectData("id", "user_parameter", "1").size(), 1u);
    EXPECT_TRUE(WXSqlite::getInstance()->selectData("id", "planted", "1").empty());
}

TEST_F(WXSqliteTest, UnopenableFileFailsQuietlyForSelects)
{
    // The parent folder does not exist, so SQLite can neither open nor create a file there.
    engine::FileUtils::getInstance()->setWritablePath(mDir.file("missing/dir") + "/");
    engine::LogCapture log;
    EXPECT_TRUE(WXSqlite::getInstance()->selectData("id", "user_parameter", "1").empty());
    EXPECT_EQ(WXSqlite::getInstance()->selectMax("id", "user_character"), 0);
    EXPECT_FALSE(log.contains("ERROR PREPARED SELECT"));
    EXPECT_FALSE(log.contains("DATABASE OPEN ERROR"));
    // Has to come after the two checks for silence, because the same capture collects its log
    // line. A read that cannot open the file returns nothing quietly, while a write reports it.
    EXPECT_FALSE(WXSqlite::getInstance()->updateData("user_parameter", "coin = 1", "id = 1"));
    EXPECT_TRUE(log.contains("DATABASE OPEN ERROR"));
}

TEST_F(WXSqliteTest, PassPhraseIsDrawnOnceAndKeptPrivate)
{
    std::string path = writable() + "passphrase";
    ASSERT_TRUE(std::filesystem::exists(path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. What remains must be 0600: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The limit is well above the 12 characters expected, so a phrase that is too long shows up in
    // the size check. The closing newline is not part of the phrase.
    std::string phrase = fileHead(path, 64);
    while (!phrase.empty() && phrase.back() == '\n')
        phrase.pop_back();
    ASSERT_EQ(phrase.size(), 12u);
    EXPECT_TRUE(std::all_of(phrase.begin(), phrase.end(),
                            [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }));
    EXPECT_EQ(DatabaseKey::keyText(), "x'" + DatabaseKey::deriveHex(phrase) + "'");

    // Draws differ and stay in the alphabet.
    std::string other = DatabaseKey::drawPassPhrase();
    EXPECT_EQ(other.size(), 12u);
    EXPECT_TRUE(std::all_of(other.begin(), other.end(),
                            [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }))
        << other;
    // 12 characters from an alphabet of 36 give about 4.7e18 phrases, so two equal draws mean a
    // broken generator rather than chance.
    EXPECT_NE(other, DatabaseKey::drawPassPhrase());
}

TEST_F(WXSqliteTest, ConfiguredPassPhraseKeysTheFiles)
{
    engine::Configuration::getInstance().setString("db_pass_phrase", "k3yk3yk3yk3y");
    // The databases go because they are keyed with the old phrase and would not open with the new
    // one. The phrase file goes so that the check below shows none is written while the
    // configuration supplies one.
    for (const char* name : {"data.sqlite", "data2.sqlite", "data3.sqlite", "data4.sqlite", "passphrase"})
        std::filesystem::remove(writable() + name);
    WXSqlite::getInstance()->createDB();
    EXPECT_FALSE(std::filesystem::exists(writable() + "passphrase"));
    std::string key = "x'" + DatabaseKey::deriveHex("k3yk3yk3yk3y") + "'";
    EXPECT_EQ(DatabaseKey::keyText(), key);
    EXPECT_EQ(firstStatement(writable() + "data.sqlite", &key), SQLITE_OK);
    EXPECT_EQ(WXSqlite::getInstance()->selectData("id", "user_parameter", "1").size(), 1u);
    // The configuration is one shared instance, so the phrase is cleared to keep it from outliving
    // this test.
    engine::Configuration::getInstance().clear();
}

// The four files byte for byte, to show that nothing touched them.
std::vector<std::string> databaseBytes(const std::string& dir)
{
    std::vector<std::string> bytes;
    // Reads up to 1 << 20 = 1048576 bytes of each file, so the comparison is complete as long as
    // no file is larger than that.
    for (const char* name : { "data.sqlite", "data2.sqlite", "data3.sqlite", "data4.sqlite" })
        bytes.push_back(fileHead(dir + name, 1 << 20));
    return bytes;
}

// A pass phrase that is gone or does not open the databases: one clear line, and the files stay
// exactly as they are for the player to recover; with the right one back everything is there.
TEST_F(WXSqliteTest, DatabasesThePassPhraseCannotOpenAreLeftAlone)
{
    // A value the scripts' data can be told apart by: finding it at the end proves the original
    // files came through, not rebuilt ones.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = 4321", "id = 1"));
    const std::string phrase = writable() + "passphrase";
    const std::string kept = fileHead(phrase, 64);
    struct Case {
        const char* what;
        const char* phrase; // nullptr: the file is gone
        const char* line;
    };
    // A file holding just a newline counts as empty. The last phrase looks like an ordinary one,
    // so it can only be turned down by trying it on the databases.
    const Case cases[] = {
        { "missing", nullptr, "is missing or empty" },
        { "empty", "\n", "is missing or empty" },
        { "another one", "zzzzzzzzzzzz\n", "does not open" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(phrase);
        if (c.phrase)
            std::ofstream(phrase) << c.phrase;
        // Taken before createDB(), so a rebuild at start-up would show as a difference just as a
        // later write would.
        const std::vector<std::string> before = databaseBytes(writable());
        engine::LogCapture log;
        WXSqlite::getInstance()->createDB();
        EXPECT_FALSE(WXSqlite::getInstance()->updateData("user_parameter", "coin = 0", "id = 1"));
        EXPECT_TRUE(WXSqlite::getInstance()->selectData("coin", "user_parameter", "id = 1").empty());
        EXPECT_FALSE(WXSqlite::getInstance()->insertData("campaign", "id", "1"));
        const auto lines = log.lines();
        // Start-up and the three operations all fail for the same reason, yet it is reported once
        // and not again for each call.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                      [&](const std::string& line) { return line.find(c.line) != std::string::npos; }),
            1);
        EXPECT_EQ(databaseBytes(writable()), before);
        // fileHead() gives an empty string for a missing file, so in the first case this also
        // shows that no new phrase was drawn. A new one would hide that the old one is needed.
        EXPECT_EQ(fileHead(phrase, 64), c.phrase ? c.phrase : "") << "the pass phrase file is not replaced";
    }

    std::ofstream(phrase, std::ios::trunc) << kept;
    // The same process has just failed with other phrases, so this start has to read the file
    // again and not hold on to the earlier result.
    WXSqlite::getInstance()->createDB();
    EXPECT_EQ(valueOf(WXSqlite::getInstance()->selectData("coin", "user_parameter", "id = 1"), 0, "coin"), 4321);
}

// A first start whose pass phrase cannot be written makes no database with a key of one run.
TEST_F(WXSqliteTest, PassPhraseThatCannotBeKeptMakesNoDatabase)
{
    const std::string dir = mDir.file("fresh") + "/";
    // Where a new phrase is written first, taken by a folder.
    std::filesystem::create_directories(dir + "passphrase.tmp");
    // A folder without databases or a phrase, so this counts as a first start.
    engine::FileUtils::getInstance()->setWritablePath(dir);
    WXSqlite::getInstance()->createDB();
    EXPECT_EQ(DatabaseKey::getStatus(), DatabaseKey::Status::Unwritable);
    EXPECT_FALSE(WXSqlite::getInstance()->insertData("campaign", "id", "1"));
    // A database made now would be keyed with a phrase that nobody kept, and the next run could
    // not open it.
    for (const char* name : { "passphrase", "data.sqlite", "data2.sqlite", "data3.sqlite", "data4.sqlite" })
        EXPECT_FALSE(std::filesystem::exists(dir + name)) << name;
}

// Files are kept open between operations; one swapped or removed under its name is what the
// next operation sees, never the copy the kept connection had open.
TEST_F(WXSqliteTest, AFileReplacedUnderItsNameIsTheOneRead)
{
    auto* db = WXSqlite::getInstance();
    // Called without a table name, it gives the file that holds user_parameter.
    const std::string path = db->getDBPath();
    const std::string older = path + ".older";
    ASSERT_TRUE(db->updateData("user_parameter", "coin = 111", "id = 1"));
    // Copied while the value is 111. The update that follows moves the live file on to 222, so the
    // two can be told apart.
    std::filesystem::copy_file(path, older);
    ASSERT_TRUE(db->updateData("user_parameter", "coin = 222", "id = 1"));

    // An older copy put back, as a restore does.
    ASSERT_EQ(std::rename(older.c_str(), path.c_str()), 0);
    // After the rename the path leads to another file, while a connection opened earlier still
    // points to the replaced one. Reading 222 here would mean that the old connection was used.
    EXPECT_EQ(valueOf(db->selectData("coin", "user_parameter", "id = 1"), 0, "coin"), 111);
    // Writes have to follow the path as well, or this value would land in the replaced file and be
    // lost when it is closed.
    ASSERT_TRUE(db->updateData("user_parameter", "coin = 333", "id = 1"));
    EXPECT_EQ(valueOf(db->selectData("coin", "user_parameter", "id = 1"), 0, "coin"), 333);

    // Removed: nothing reads or lands, rather than a write to the gone file reported as saved.
    std::filesystem::remove(path);
    engine::LogCapture log;
    EXPECT_TRUE(db->selectData("coin", "user_parameter", "id = 1").empty());
    EXPECT_FALSE(db->updateData("user_parameter", "coin = 444", "id = 1"));
    EXPECT_TRUE(log.contains("UPDATE ERROR"));
}
