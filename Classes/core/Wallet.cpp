/*
 * Keeps balances inside the int range: add does it in memory, sqlAdd writes the same limits as SQL
 * text, and clamp narrows a value already stored.
 */
#include "Wallet.h"

#include <climits>

#include "engine/base/Log.h"

namespace {

int bounded(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

int Wallet::add(int balance, long long amount)
{
    // Amounts come from ints or small tables; held first so the sum itself cannot overflow.
    if (amount > 2LL * INT_MAX)
        amount = 2LL * INT_MAX;
    if (amount < 2LL * INT_MIN)
        amount = 2LL * INT_MIN;
    return bounded(static_cast<long long>(balance) + amount);
}

std::string Wallet::sqlAdd(const std::string& column, long long amount)
{
    if (amount > 2LL * INT_MAX)
        amount = 2LL * INT_MAX;
    if (amount < 2LL * INT_MIN)
        amount = 2LL * INT_MIN;
    // With 32-bit ints, column "crystal" and amount -5 give "crystal = MAX(MIN(crystal + (-5),
    // 2147483647), -2147483648)".
    return column + " = MAX(MIN(" + column + " + (" + std::to_string(amount) + "), " + std::to_string(INT_MAX)
        + "), " + std::to_string(INT_MIN) + ")";
}

int Wallet::clamp(long long value, const char* what)
{
    int held = bounded(value);
    // The two differ only when bounded had to cut the value, so a value in range logs nothing.
    if (held != value)
        engine::log("wallet: %s %lld outside the int range, read as %d", what, value, held);
    return held;
}
