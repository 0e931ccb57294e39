#include "gacha_shop/ShopCharge.h"

#include "WXSqlite.h"
#include "Wallet.h"

#include "engine/base/Log.h"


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

bool ShopCharge::buy(const std::vector<WXSqlite::Statement>& goods, Currency currency, int price)
{
    if (balance(currency) < price)
        return false;
    const std::string column = columnOf(currency);
    const std::string amount = std::to_string(price);
    std::vector<WXSqlite::Statement> statements = goods;
    // Taken only while the stored balance still covers it; otherwise the goods go back too.
    statements.push_back({ "UPDATE user_parameter SET " + column + " = " + column + " - " + amount
            + " WHERE id = 1 AND " + column + " >= " + amount,
        WXSqlite::Statement::Check::ChangesRow });
    if (WXSqlite::getInstance()->runInTransaction("user_parameter", statements))
        return true;
    engine::log("shop: purchase for %d %s not stored", price, column.c_str());
    return false;
}

std::string ShopCharge::addCoinsStatement(int coins)
{
    // SQLite adds in 64 bits; the sum is cut back into the int the game reads.
    return "UPDATE user_parameter SET " + Wallet::sqlAdd("coin", coins) + " WHERE id = 1";
}
