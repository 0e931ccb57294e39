#pragma once

#include "WXSqlite.h"

#include <string>
#include <vector>

// A purchase for an in-game currency: the goods and the charge land together or not at all,
// and the charge only while the stored balance still covers the price.
class ShopCharge {
public:
    ShopCharge() = delete;

    enum class Currency { Diamond, Crystal };

    // The player's amount of the currency; 0 without a wallet row.
    static int balance(Currency currency);
    // Runs the goods statements and then the charge in one transaction on the player's file.
    // False (nothing written) when a statement fails or the balance is below the price.
    static bool buy(const std::vector<WXSqlite::Statement>& goods, Currency currency, int price);
    // Adds coins to the wallet, held at the largest int instead of wrapping.
    static std::string addCoinsStatement(int coins);

    static const char* columnOf(Currency currency);
};
