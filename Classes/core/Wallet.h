#pragma once

#include <string>

// Balances are ints everywhere (the database rows, the labels, the Parts' figures), so every
// add to a wallet saturates at the int range instead of wrapping; the SQL form keeps the same
// bound inside a statement, where SQLite itself would go on in 64 bits.
class Wallet {
public:
    // balance + amount, held inside [INT_MIN, INT_MAX].
    static int add(int balance, long long amount);
    // balance - amount, held inside [INT_MIN, INT_MAX].
    static int subtract(int balance, long long amount) { return add(balance, -amount); }

    // "column = MAX(MIN(column + amount, INT_MAX), INT_MIN)": one assignment of an UPDATE.
    static std::string sqlAdd(const std::string& column, long long amount);
    static std::string sqlSubtract(const std::string& column, long long amount) { return sqlAdd(column, -amount); }

    // A stored value brought into the int range; one log line naming `what` when it had to be.
    static int clamp(long long value, const char* what);
};
