// The store requests on the real encrypted database: product ids that could change the SQL
// are refused, a bought request is credited once, a restore credits the oldest unanswered
// request of its product made before it or else itself, and a credit that cannot reach the
// wallet keeps every request open.
#include "game/core/CoreFixture.h"

#include "gacha_shop/PurchaseLedger.h"

namespace {

// Exercises the ledger of store requests together with the wallet row in user_parameter. A request
// is recorded with its product and amounts and starts open; crediting it as bought or restored
// pays the wallet and changes the state, and closing it ends it unpaid. The credit calls report
// which request was paid, with 0 for none, so the tests check that id, the wallet and the states
// against each other.
class Ledger : public CoreFixture {
protected:
    static int wallet(const std::string& column)
    {
        // -1 marks a missing wallet row, which a balance of 0 could not be told apart from.
        auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
        return rows.empty() ? -1 : rows[0][column];
    }
};

TEST_F(Ledger, RefusesProductIdsThatAreNotPlainNames)
{
    // In turn: empty, a quote, a second statement, a space, a line break and letters outside
    // ASCII. Each must give 0, which is no valid request id.
    for (const char* bad : { "", "a'b", "x.item1; DROP TABLE user_parameter", "item 1", "item\n1", "ダイヤ" })
        EXPECT_EQ(PurchaseLedger::record(bad, 5, 0), 0) << bad;
    // Letters, digits, dots, underscores and hyphens are accepted.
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
    // The second call finds the request no longer open, so it pays nothing and the wallet below
    // still holds a single credit.
    EXPECT_EQ(PurchaseLedger::creditBought(request).requestId, 0);
    EXPECT_EQ(wallet("diamond"), 65);
    EXPECT_EQ(wallet("crystal"), 10);
    EXPECT_EQ(PurchaseLedger::stateOf(request), PurchaseLedger::CREDITED);
}

TEST_F(Ledger, ARestoreCreditsTheOldestEarlierOpenRequestOfItsProductOnly)
{
    // The order of these calls is the age of the requests. The closed one is the oldest of its
    // product and worth only 1 diamond, so paying it by mistake would show in the wallet.
    const int closed = PurchaseLedger::record("p.item3", 1, 0);
    PurchaseLedger::close(closed);
    const int other = PurchaseLedger::record("p.item1", 5, 0);
    const int oldest = PurchaseLedger::record("p.item3", 65, 10);
    const int younger = PurchaseLedger::record("p.item3", 65, 10);
    const int restore = PurchaseLedger::record("p.item3", 65, 10);
    // Recorded after the restore, so it is no candidate yet. It becomes one for the restores made
    // further down.
    const int later = PurchaseLedger::record("p.item3", 65, 10);

    const auto credit = PurchaseLedger::creditRestored(restore);
    EXPECT_EQ(credit.requestId, oldest);
    EXPECT_EQ(wallet("diamond"), 65);
    EXPECT_EQ(PurchaseLedger::stateOf(restore), PurchaseLedger::CLOSED) << "nothing was paid for it";
    for (int open : { other, younger, later })
        EXPECT_EQ(PurchaseLedger::stateOf(open), PurchaseLedger::OPEN) << open;
    EXPECT_EQ(PurchaseLedger::stateOf(closed), PurchaseLedger::CLOSED);

    // The next restore takes the younger one; then none is left before it.
    const int again = PurchaseLedger::record("p.item3", 65, 10);
    EXPECT_EQ(PurchaseLedger::creditRestored(again).requestId, younger);
    const int last = PurchaseLedger::record("p.item3", 65, 10);
    EXPECT_EQ(PurchaseLedger::creditRestored(last).requestId, later);
    // Three restores have paid oldest, younger and later, 65 each, which makes 195. The restore
    // requests themselves added nothing.
    EXPECT_EQ(wallet("diamond"), 3 * 65);

    // With none left before it, a restore is paid for itself, like a purchase, and once.
    const int alone = PurchaseLedger::record("p.item3", 65, 10);
    const auto own = PurchaseLedger::creditRestored(alone);
    EXPECT_EQ(own.requestId, alone);
    EXPECT_EQ(own.diamonds, 65);
    EXPECT_EQ(own.crystals, 10);
    EXPECT_EQ(PurchaseLedger::stateOf(alone), PurchaseLedger::CREDITED);
    // Once credited, the request is refused by both ways of crediting, so the totals stay at four
    // payments.
    EXPECT_EQ(PurchaseLedger::creditRestored(alone).requestId, 0);
    EXPECT_EQ(PurchaseLedger::creditBought(alone).requestId, 0);
    EXPECT_EQ(wallet("diamond"), 4 * 65);
    EXPECT_EQ(wallet("crystal"), 4 * 10);
}

TEST_F(Ledger, ACreditSaturatesTheWallet)
{
    // The diamonds are 47 below the largest int, so the credit stops at 2147483647. The crystals
    // reach 2000000005, which still fits, so each column is capped by itself.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "diamond = 2147483600, crystal = 5", "id = 1"));
    const int request = PurchaseLedger::record("p.item9", 2000000000, 2000000000);
    ASSERT_EQ(PurchaseLedger::creditRestored(request).requestId, request);
    EXPECT_EQ(wallet("diamond"), 2147483647);
    EXPECT_EQ(wallet("crystal"), 2000000005);
}

TEST_F(Ledger, ACreditWithoutAWalletKeepsEveryRequestOpen)
{
    struct Case {
        const char* name;
        bool earlier; // an unanswered request of the product before this one
        bool restored;
    };
    const Case cases[] = {
        { "bought", false, false },
        { "restored alone", false, true },
        { "restored after one cut short", true, true },
    };
    // With the row gone, the update that should pay the wallet has nothing to change.
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_parameter", "id = 1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives p.bb, p.br and p.ar, a product for each case. Requests stay open here, so a shared
        // product would let a restore find one left by an earlier case.
        const std::string product = std::string("p.") + (c.earlier ? "a" : "b") + (c.restored ? "r" : "b");
        const int before = c.earlier ? PurchaseLedger::record(product, 30, 0) : 0;
        const int request = PurchaseLedger::record(product, 30, 0);
        ASSERT_GT(request, 0);
        const auto credit
            = c.restored ? PurchaseLedger::creditRestored(request) : PurchaseLedger::creditBought(request);
        EXPECT_EQ(credit.requestId, 0);
        EXPECT_EQ(PurchaseLedger::stateOf(request), PurchaseLedger::OPEN);
        // Recorded ids are above 0, so 0 means that this case has no earlier request. Where there
        // is one, neither it nor the restore may have changed state.
        if (before) {
            EXPECT_EQ(PurchaseLedger::stateOf(before), PurchaseLedger::OPEN);
        }
    }
}

} // namespace
