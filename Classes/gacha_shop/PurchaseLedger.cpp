#include "gacha_shop/PurchaseLedger.h"

#include "WXSqlite.h"
#include "Wallet.h"

#include "engine/base/Log.h"

#include <cctype>
#include <vector>

namespace {

const char* const kTable = "purchase_request";

// Installs made before the ledger lack the table; every record makes sure of it.
const char* const kCreate = "CREATE TABLE IF NOT EXISTS purchase_request ("
                            "id INTEGER PRIMARY KEY AUTOINCREMENT, product TEXT NOT NULL, "
                            "diamond INTEGER NOT NULL, crystal INTEGER NOT NULL, "
                            "state INTEGER NOT NULL DEFAULT 0)";

std::string id(int requestId)
{
    return std::to_string(requestId);
}

} // namespace

bool PurchaseLedger::isSafeProductId(const std::string& productId)
{
    if (productId.empty())
        return false;
    for (unsigned char c : productId)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

int PurchaseLedger::record(const std::string& productId, int diamonds, int crystals)
{
    if (!isSafeProductId(productId)) {
        engine::log("purchase: product id \"%s\" refused", productId.c_str());
        return 0;
    }
    const std::string insert = "INSERT INTO purchase_request (product, diamond, crystal) VALUES ('" + productId + "', "
        + std::to_string(diamonds) + ", " + std::to_string(crystals) + ")";
    std::vector<int> ids;
    if (!WXSqlite::getInstance()->runInTransaction(
            kTable, { { kCreate }, { insert, WXSqlite::Statement::Check::NewRow } }, &ids)
        || ids.empty()) {
        engine::log("purchase: request for %s not recorded", productId.c_str());
        return 0;
    }
    return ids.front();
}

int PurchaseLedger::stateOf(int requestId)
{
    auto rows = WXSqlite::getInstance()->selectData("state", kTable, "id = " + id(requestId));
    if (rows.empty() || !rows.front().count("state"))
        return -1;
    return rows.front().at("state");
}

PurchaseLedger::Credit PurchaseLedger::credit(int requestId, int alsoClose)
{
    Credit credit;
    auto rows
        = WXSqlite::getInstance()->selectData("diamond, crystal", kTable, "id = " + id(requestId) + " AND state = 0");
    if (rows.empty())
        return credit;
    using Check = WXSqlite::Statement::Check;
    const int diamonds = rows.front()["diamond"];
    const int crystals = rows.front()["crystal"];
    // Marked first: a request already credited changes no row and stops the whole credit.
    std::vector<WXSqlite::Statement> statements = {
        { "UPDATE purchase_request SET state = 1 WHERE id = " + id(requestId) + " AND state = 0", Check::ChangesRow },
        { "UPDATE user_parameter SET " + Wallet::sqlAdd("diamond", diamonds) + ", "
                + Wallet::sqlAdd("crystal", crystals) + " WHERE id = 1",
            Check::ChangesRow },
    };
    if (alsoClose > 0)
        statements.push_back(
            { "UPDATE purchase_request SET state = 2 WHERE id = " + id(alsoClose) + " AND state = 0" });
    if (!WXSqlite::getInstance()->runInTransaction(kTable, statements)) {
        engine::log("purchase: request %d not credited", requestId);
        return credit;
    }
    credit.requestId = requestId;
    credit.diamonds = diamonds;
    credit.crystals = crystals;
    return credit;
}

PurchaseLedger::Credit PurchaseLedger::creditBought(int requestId)
{
    Credit done = credit(requestId, 0);
    if (!done.requestId)
        engine::log("purchase: request %d is not open; nothing credited", requestId);
    return done;
}

PurchaseLedger::Credit PurchaseLedger::creditRestored(int requestId)
{
    // A restore is paid for like a purchase. An earlier request of the same product that the
    // app never saw answered is what the store restores: that one is credited and this one
    // closed. Without one, this request is credited itself.
    auto rows = WXSqlite::getInstance()->selectData("id", kTable,
        "state = 0 AND id < " + id(requestId) + " AND product = (SELECT product FROM purchase_request WHERE id = "
            + id(requestId) + ") ORDER BY id ASC LIMIT 1");
    const bool earlier = !rows.empty() && rows.front().count("id");
    Credit done = earlier ? credit(rows.front().at("id"), requestId) : credit(requestId, 0);
    // A credit that failed leaves every request open, for a later answer of the store.
    if (!done.requestId)
        engine::log("purchase: restore of request %d not credited", requestId);
    return done;
}

void PurchaseLedger::close(int requestId)
{
    WXSqlite::getInstance()->updateData(kTable, "state = 2", "id = " + id(requestId) + " AND state = 0");
}
