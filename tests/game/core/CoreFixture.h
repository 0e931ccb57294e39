#pragma once

#include "support/TempDir.h"

#include "DatabaseKey.h"
#include "WXSqlite.h"

#include "engine/platform/Configuration.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh writable directory with the packaged scripts, fresh databases and an empty
// settings store for every test.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Configuration::getInstance().clear();
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(mDir.path() + "/");
        files->setPackageRoot(sourceDir() + "/assets/");
        files->setSearchPaths({});
        engine::UserDefault::getInstance()->reload();
        // The first use builds the files by itself; after an earlier use (a test before this
        // one, or a rules test that reached the database through Common) they are built here.
        WXSqlite::getInstance()->createDB();
    }

    static std::string sourceDir()
    {
        const char* dir = std::getenv("BRIGHTMOOR_SOURCE_DIR");
        if (dir && *dir)
            return dir;
        // Run outside ctest: the repository holds this file at tests/game/core/.
        return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path()
            .parent_path().string();
    }

    std::string writable() const { return mDir.path() + "/"; }

    void writeFile(const std::string& relative, const std::string& text) const
    {
        std::filesystem::path path = mDir.file(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // <writable>/resource/csv/<name>.csv
    void writeCsv(const std::string& name, const std::string& text) const
    {
        writeFile("resource/csv/" + name + ".csv", text);
    }

    // Makes every insert into `table` of "data.sqlite" fail, as a full disk would; false lifts it.
    void refuseInserts(const std::string& table, bool refuse = true) const
    {
        const std::string sql = refuse ? "CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table
                + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                                       : "DROP TRIGGER refuse_" + table + ";";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((writable() + "data.sqlite").c_str(), &db), SQLITE_OK);
        const std::string& key = DatabaseKey::keyText();
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    testsupport::TempDir mDir{"core"};
};
