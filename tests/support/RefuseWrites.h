#pragma once

// Makes the player database refuse writes to one table, as a full disk would.
#include "DatabaseKey.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace testsupport {

// Every `operation` ("INSERT" or "UPDATE") on `table` of the database file fails while
// `refuse` holds; false lifts it again.
inline void refuseWrites(const std::string& databaseFile, const std::string& table, const std::string& operation,
                         bool refuse = true)
{
    const std::string trigger = "refuse_" + operation + "_" + table;
    const std::string sql = refuse ? "CREATE TRIGGER " + trigger + " BEFORE " + operation + " ON " + table
            + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                                   : "DROP TRIGGER " + trigger + ";";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(databaseFile.c_str(), &db), SQLITE_OK);
    const std::string& key = DatabaseKey::keyText();
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace testsupport
