/*
 * Runs one table of balances and amounts through Wallet::add and through the SQL fragment of
 * Wallet::sqlAdd, executed on a throwaway in-memory SQLite table, and expects the same saturated
 * int from both. Subtraction at INT_MIN and the clamping of 64-bit values are checked directly.
 */
#include <climits>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Wallet.h"

namespace {

struct AddCase {
    int balance;
    long long amount;
    int expected;
};

// INT_MAX - 5 plus 10 would end five above the range, so it stops at INT_MAX. The LLONG rows
// overflow even a 64-bit sum, so widening before adding is not enough to pass them.
const AddCase kAdds[] = {
    {0, 100, 100},
    {INT_MAX, 1, INT_MAX},
    {INT_MAX - 5, 10, INT_MAX},
    {INT_MAX, LLONG_MAX, INT_MAX},
    {10, -25, -15},
    {INT_MIN, -1, INT_MIN},
    {INT_MIN + 3, LLONG_MIN, INT_MIN},
    {INT_MAX, -1, INT_MAX - 1},
};

// The SQL form must hold the same bound as the C++ one, on SQLite's own 64-bit arithmetic.
int sqlResult(int balance, long long amount)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_open(":memory:", &db));
    std::string sql = "CREATE TABLE w (coin INTEGER); INSERT INTO w VALUES (" + std::to_string(balance)
        + "); UPDATE w SET " + Wallet::sqlAdd("coin", amount) + ";";
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT coin FROM w", -1, &statement, nullptr);
    EXPECT_EQ(SQLITE_ROW, sqlite3_step(statement));
    long long stored = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return static_cast<int>(stored);
}

} // namespace

TEST(WalletTest, AddsSaturateInCppAndSqlAlike)
{
    for (const AddCase& c : kAdds) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        EXPECT_EQ(c.expected, Wallet::add(c.balance, c.amount));
        EXPECT_EQ(c.expected, sqlResult(c.balance, c.amount));
    }
    EXPECT_EQ(INT_MIN, Wallet::subtract(INT_MIN, 1));
}

TEST(WalletTest, ClampHoldsStoredValuesOutsideTheIntRange)
{
    EXPECT_EQ(INT_MAX, Wallet::clamp(3000000000LL, "coin"));
    EXPECT_EQ(INT_MIN, Wallet::clamp(-3000000000LL, "coin"));
    EXPECT_EQ(42, Wallet::clamp(42, "coin"));
}
