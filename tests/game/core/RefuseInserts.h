#pragma once

#include "DatabaseKey.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

// Makes every insert into `table` of the encrypted file at path fail, as a full disk would;
// refuse false lifts it again.
inline void refuseInsertsInto(const std::string& path, const std::string& table, bool refuse = true)
{
    const std::string sql = refuse ? "CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table
            + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                                   : "DROP TRIGGER refuse_" + table + ";";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string& key = DatabaseKey::keyText();
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}
