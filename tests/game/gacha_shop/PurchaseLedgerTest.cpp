// The store requests on the real encrypted database: product ids that could change the SQL
// are refused, a bought request is credited once, a restore credits the oldest unanswered
// request of its product made before it, and a credit that cannot reach the wallet keeps the
// request open.
#include "game/core/CoreFixture.h"

#include "gacha_shop/PurchaseLedger.h"

namespace {

class Ledger : public CoreFixture {
protected:
    static int wallet(const std::string& column)
    {
        auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
        return rows.empty() ? -1 : rows[0][column];
    }
};

TEST_F(Ledger, RefusesProductIdsThatAreNotPlainNames)
{
    for (const char* bad : { "", "a'b", "x.item1; DROP TABLE user_parameter", "item 1", "item\n1", "ダイヤ" })
        EXPECT_EQ(PurchaseLedger::record(bad, 5, 0), 0) << bad;
    EXPECT_GT(PurchaseLedger::record("du.vuru.brask.item_1-a", 5, 0), 0);
}

TEST_F(Ledger, ABoughtRequestIsCreditedOnce)
{
    const int request = PurchaseLedger::record("du.vuru.brask.item3", 65, 10);
    ASSERT_GT(request, 0);
    EXPECT_EQ(PurchaseLedger::stateOf(request), PurchaseLedger::OPEN);
    const auto credit = PurchaseLedger::creditBought(request);
    EXPECT_EQ(credit.requestId, request);
    EXPECT_EQ(credit.diamonds, 65);
    EXPECT_EQ(credit.crystals, 10);
    EXPECT_EQ(PurchaseLedger::creditBought(request).requestId, 0);
    EXPECT_EQ(wallet("diamond"), 65);
    EXPECT_EQ(wallet("crystal"), 10);
    EXPECT_EQ(PurchaseLedger::stateOf(request), PurchaseLedger::CREDITED);
}

TEST_F(Ledger, ARestoreCreditsTheOldestEarlierOpenRequestOfItsProductOnly)
{
    const int closed = PurchaseLedger::record("p.item3", 1, 0);
    PurchaseLedger::close(closed);
    const int other = PurchaseLedger::record("p.item1", 5, 0);
    const int oldest = PurchaseLedger::record("p.item3", 65, 10);
    const int younger = PurchaseLedger::record("p.item3", 65, 10);
    const int restore = PurchaseLedger::record("p.item3", 65, 10);
    const int later = PurchaseLedger::record("p.item3", 65, 10);

    const auto credit = PurchaseLedger::creditRestored(restore, "p.item3");
    EXPECT_EQ(credit.requestId, oldest);
    EXPECT_EQ(wallet("diamond"), 65);
    EXPECT_EQ(PurchaseLedger::stateOf(restore), PurchaseLedger::CLOSED) << "nothing was paid for it";
    for (int open : { other, younger, later })
        EXPECT_EQ(PurchaseLedger::stateOf(open), PurchaseLedger::OPEN) << open;
    EXPECT_EQ(PurchaseLedger::stateOf(closed), PurchaseLedger::CLOSED);

    // The next restore takes the younger one; then none is left before it.
    const int again = PurchaseLedger::record("p.item3", 65, 10);
    EXPECT_EQ(PurchaseLedger::creditRestored(again, "p.item3").requestId, younger);
    const int last = PurchaseLedger::record("p.item3", 65, 10);
    EXPECT_EQ(PurchaseLedger::creditRestored(last, "p.item3").requestId, later);
    const int none = PurchaseLedger::record("p.item3", 65, 10);
    EXPECT_EQ(PurchaseLedger::creditRestored(none, "p.item3").requestId, 0);
    EXPECT_EQ(wallet("diamond"), 3 * 65);
}

TEST_F(Ledger, ACreditWithoutAWalletKeepsTheRequestOpen)
{
    const int request = PurchaseLedger::record("p.item2", 30, 0);
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_parameter", "id = 1"));
    EXPECT_EQ(PurchaseLedger::creditBought(request).requestId, 0);
    EXPECT_EQ(PurchaseLedger::stateOf(request), PurchaseLedger::OPEN);
}

} // namespace
