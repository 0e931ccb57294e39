#include "gacha_shop/ShopCharge.h"

#include "WXSqlite.h"

#include "engine/base/Log.h"

#include <climits>

const char* ShopCharge::columnOf(Currency currency)
{
    return currency == Currency::Diamond ? "diamond" : "crystal";
}

int ShopCharge::balance(Currency currency)
{
    const char* column = columnOf(currency);
    auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
    if (rows.empty() || !rows.front().count(column))
        return 0;
    return rows.front().at(column);
}

bool ShopCharge::buy(const std::vector<std::string>& goods, Currency currency, int price)
{
    if (balance(currency) < price)
        return false;
    const std::string column = columnOf(currency);
    const std::string amount = std::to_string(price);
    std::vector<std::string> statements = goods;
    // A balance that no longer covers the price sets NULL into a NOT NULL column: the
    // statement fails and the goods go back with it.
    statements.push_back("UPDATE user_parameter SET " + column + " = CASE WHEN " + column + " >= " + amount + " THEN "
        + column + " - " + amount + " END WHERE id = 1");
    if (WXSqlite::getInstance()->runInTransaction("user_parameter", statements))
        return true;
    engine::log("shop: purchase for %d %s not stored", price, column.c_str());
    return false;
}

std::string ShopCharge::addCoinsStatement(int coins)
{
    // SQLite adds in 64 bits; the sum is cut back into the int the game reads.
    return "UPDATE user_parameter SET coin = MAX(MIN(coin + " + std::to_string(coins) + ", " + std::to_string(INT_MAX)
        + "), " + std::to_string(INT_MIN) + ") WHERE id = 1";
}
