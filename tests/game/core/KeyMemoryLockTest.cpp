// With mlock and munlock made no-ops for the program, the keyed databases still open, read and
// write, and stay encrypted at rest.
#include "CoreFixture.h"

#include "DatabaseKey.h"
#include "KeyMemoryLock.h"

#include <sqlite3.h>

#include <fstream>

namespace {

using KeyMemoryLockTest = CoreFixture;

TEST_F(KeyMemoryLockTest, KeyedFilesWorkWhileTheLibraryLocksNothing)
{
    auto* db = WXSqlite::getInstance();
    uint64_t before = KeyMemoryLock::getCallCount();
    // Files stay open between operations; a new start opens and keys them again.
    db->createDB();
    ASSERT_TRUE(db->updateData("user_parameter", "coin = 4321", "id = 1"));
    auto rows = db->selectData("coin", "user_parameter", "id = 1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("coin"), 4321);
    // SQLCipher's lock requests came here, not to the kernel.
    EXPECT_GT(KeyMemoryLock::getCallCount(), before);

    std::string path = db->getDBPath();
    std::ifstream in(path, std::ios::binary);
    std::string head(16, '\0');
    in.read(head.data(), 16);
    EXPECT_NE(head.rfind("SQLite format 3", 0), 0u) << "the file is plain";
    // Unkeyed, the file reads as nothing; keyed, it shows the value written.
    for (bool keyed : { false, true }) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
        if (keyed) {
            const std::string& key = DatabaseKey::keyText();
            sqlite3_key(handle, key.data(), static_cast<int>(key.size()));
        }
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(handle, "SELECT coin FROM user_parameter WHERE id = 1;", -1, &statement, nullptr);
        if (keyed) {
            ASSERT_EQ(rc, SQLITE_OK);
            ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(statement, 0), 4321);
        } else {
            EXPECT_NE(rc, SQLITE_OK);
        }
        sqlite3_finalize(statement);
        sqlite3_close(handle);
    }
}

} // namespace
