#pragma once

#include "support/TempDir.h"

#include "DatabaseKey.h"
#include "RefuseInserts.h"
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
        refuseInsertsInto(writable() + "data.sqlite", table, refuse);
    }

    testsupport::TempDir mDir{"core"};
};
