// Diamond packs through the desktop host's simulated store: what the host receives, the wait
// overlay and its poll, the credit of a purchase once and only of what was bought, the
// result popups above the rebuilt list, and the restore of a purchase that was never answered.
#include "game/gacha_shop/ShopScenario.h"

#include "gacha_shop/PurchaseLedger.h"

#include <chrono>
#include <thread>

namespace {

// Pack 3 of the sample set: 65 diamonds with 10 bonus crystals.
constexpr const char* kPack = "shopList3";
constexpr const char* kProduct = "du.vuru.brask.item3";
constexpr int kDiamonds = 65;
constexpr int kCrystals = 10;

class ShopPurchase : public ShopScenario {
protected:
    void setOutcome(int code)
    {
        hosttest::callHost<void>("setStoreOutcome", "(I)V", code);
        mOutcome = code;
    }
    // The simulated store answers on a thread of its own, in real time: the game's clock waits
    // for it, so the poll's first reading does not depend on the machine's load.
    void waitForStore()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (
            hosttest::callHost<int>("getPurchaseState", "()I") != mOutcome && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(hosttest::callHost<int>("getPurchaseState", "()I"), mOutcome) << "the store never answered";
    }
    bool waiting() { return tryFind(shopPath("#133")) != nullptr; }
    // Presses the pack's buy button and lets the poll run until the overlay goes.
    bool buyAndWait(const std::string& pack = kPack)
    {
        if (!buy(pack))
            return false;
        waitForStore();
        if (!waiting()) {
            ADD_FAILURE() << "no wait overlay";
            return false;
        }
        return waitFor([&] { return !waiting(); }, 3);
    }
    int mOutcome = 1;
    std::string popupTitle() { return labelText(shopPath("resManagePopup/title")); }
    bool closePopup() { return tap(shopPath("resManagePopup/close")); }
};

TEST_F(ShopPurchase, ABoughtPackIsCreditedOnceWithItsBonusAboveTheRebuiltList)
{
    setWallet(100, 5, 1);
    openShop(1);
    hosttest::callHost<void>("clearReceived", "()V");
    setOutcome(1);
    ASSERT_TRUE(buy(kPack));
    EXPECT_TRUE(waiting());
    shot("1-waiting");
    waitForStore();
    EXPECT_TRUE(hostReceived(std::string("requestPurchasing|") + kProduct));
    EXPECT_EQ(UD::loadString("PURCHASE_PRODUCT_ID"), kProduct);
    EXPECT_EQ(UD::loadInt("PURCHASE_ITEM_NUM"), kDiamonds);
    EXPECT_EQ(UD::loadInt("PURCHASE_PRICE"), 1200);
    EXPECT_EQ(UD::loadInt("PURCHASE_PRESENT"), kCrystals);
    EXPECT_EQ(wallet("diamond"), 5) << "nothing before the store answers";
    const float offset = list()->getScrollOffset();
    ASSERT_GT(offset, 0) << "the sample's diamond list scrolls";

    ASSERT_TRUE(waitFor([&] { return !waiting(); }, 3));
    EXPECT_EQ(popupTitle(), "購入完了");
    EXPECT_EQ(labelText(shopPath("resManagePopup/message")), "購入が完了しました");
    EXPECT_EQ(wallet("diamond"), 5 + kDiamonds);
    EXPECT_EQ(wallet("crystal"), 1 + kCrystals);
    EXPECT_EQ(wallet("coin"), 100);
    EXPECT_EQ(labelText(shopPath("headerBG/diamondBG/diamond")), std::to_string(5 + kDiamonds));
    EXPECT_EQ(labelText(shopPath("headerBG/crystalBG/crystal")), std::to_string(1 + kCrystals));
    EXPECT_EQ(PurchaseLedger::stateOf(shop()->getRequestId()), PurchaseLedger::CREDITED);
    EXPECT_FLOAT_EQ(list()->getScrollOffset(), offset) << "rebuilt at the saved place";
    EXPECT_GT(hostCount("doIntFunction|isSuccessBuyItem|"), 0);
    shot("2-bought");

    // Later polls and settings edits credit nothing more.
    UD::saveInt("PURCHASE_ITEM_NUM", 9999);
    advance(1.0);
    EXPECT_EQ(wallet("diamond"), 5 + kDiamonds);
    ASSERT_TRUE(closePopup());
    EXPECT_EQ(tryFind(shopPath("resManagePopup")), nullptr);
    EXPECT_TRUE(isPressable(rowPath(kPack) + "/buyButton"));
}

struct FailureCase {
    int code;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.code;
}

class ShopFailure : public ShopPurchase, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(ShopFailure, EndsInTheCancelPopupWithNothingCredited)
{
    setWallet(0, 5, 1);
    openShop(1);
    setOutcome(GetParam().code);
    ASSERT_TRUE(buyAndWait());
    EXPECT_EQ(popupTitle(), "購入キャンセル");
    EXPECT_EQ(labelText(shopPath("resManagePopup/message")), "購入をキャンセルしました。");
    EXPECT_EQ(wallet("diamond"), 5);
    EXPECT_EQ(wallet("crystal"), 1);
    EXPECT_EQ(PurchaseLedger::stateOf(shop()->getRequestId()), PurchaseLedger::CLOSED);
    if (GetParam().code == 3)
        shot("cancelled");
    ASSERT_TRUE(closePopup());
    EXPECT_EQ(tryFind(shopPath("resManagePopup")), nullptr);
    EXPECT_EQ(shop()->getMode(), 1);
    // A later restore finds no unanswered request to credit.
    setOutcome(2);
    ASSERT_TRUE(buyAndWait());
    EXPECT_EQ(wallet("diamond"), 5);
}

INSTANTIATE_TEST_SUITE_P(Codes, ShopFailure,
    ::testing::Values(FailureCase { 3 }, FailureCase { 4 }, FailureCase { 5 }, FailureCase { 8 }),
    [](const auto& info) { return std::to_string(info.param.code); });

class ShopPending : public ShopPurchase, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(ShopPending, KeepsTheOverlayAndTheListTabsAndBackDoNothing)
{
    setWallet(0, 5, 1);
    openShop(1);
    setOutcome(GetParam().code);
    ASSERT_TRUE(buy(kPack));
    waitForStore();
    advance(2.0);
    ASSERT_TRUE(waiting());
    EXPECT_GE(hostCount("doIntFunction|isSuccessBuyItem|"), 8) << "polled every 0.2 s";
    // Nothing under the overlay can be pressed; touches there change nothing.
    for (const std::string& path : { rowPath(kPack) + "/buyButton", shopPath("goldTab"), back() }) {
        EXPECT_FALSE(isPressable(path)) << path;
        ASSERT_TRUE(tapCovered(path)) << path;
    }
    EXPECT_EQ(shop()->getMode(), 1);
    EXPECT_EQ(findAll("ShopLayer").size(), 1u);
    EXPECT_EQ(hostCount(std::string("requestPurchasing|") + kProduct), 1);
    EXPECT_EQ(wallet("diamond"), 5);
    EXPECT_EQ(PurchaseLedger::stateOf(shop()->getRequestId()), PurchaseLedger::OPEN);
}

INSTANTIATE_TEST_SUITE_P(Codes, ShopPending,
    ::testing::Values(FailureCase { 0 }, FailureCase { 6 }, FailureCase { 7 }, FailureCase { 9 }),
    [](const auto& info) { return std::to_string(info.param.code); });

TEST_F(ShopPurchase, ARestoreAfterACreditedPurchaseCreditsNothing)
{
    setWallet(0, 0, 0);
    openShop(1);
    setOutcome(1);
    ASSERT_TRUE(buyAndWait());
    ASSERT_TRUE(closePopup());
    ASSERT_EQ(wallet("diamond"), kDiamonds);
    clearLog();
    setOutcome(2);
    ASSERT_TRUE(buyAndWait());
    EXPECT_EQ(wallet("diamond"), kDiamonds);
    EXPECT_EQ(wallet("crystal"), kCrystals);
    EXPECT_TRUE(logContains("matches no unanswered request"));
}

// The app ends while the store still works on a purchase (the shop and its poll go, as the
// process would); the next restore of that product credits it once.
TEST_F(ShopPurchase, ARestoreCreditsAPurchaseCutShortOnceAndNothingOfAnotherPack)
{
    setWallet(0, 0, 0);
    openShop(1);
    setOutcome(0);
    ASSERT_TRUE(buy(kPack));
    advance(0.5);
    ASSERT_TRUE(waiting());
    const int cutShort = shop()->getRequestId();

    openShop(1);
    setOutcome(2);
    ASSERT_TRUE(buyAndWait("shopList1"));
    EXPECT_EQ(wallet("diamond"), 0) << "a restore of another pack credits nothing";
    ASSERT_TRUE(closePopup());

    ASSERT_TRUE(buyAndWait(kPack));
    EXPECT_EQ(popupTitle(), "購入完了");
    EXPECT_EQ(wallet("diamond"), kDiamonds);
    EXPECT_EQ(wallet("crystal"), kCrystals);
    EXPECT_EQ(PurchaseLedger::stateOf(cutShort), PurchaseLedger::CREDITED);
    EXPECT_EQ(PurchaseLedger::stateOf(shop()->getRequestId()), PurchaseLedger::CLOSED);
    ASSERT_TRUE(closePopup());

    ASSERT_TRUE(buyAndWait(kPack));
    EXPECT_EQ(wallet("diamond"), kDiamonds) << "credited once";
}

TEST_F(ShopPurchase, TwoPurchasesInARowTheSecondCancelled)
{
    setWallet(0, 0, 0);
    openShop(1);
    setOutcome(1);
    ASSERT_TRUE(buyAndWait("shopList1"));
    EXPECT_EQ(popupTitle(), "購入完了");
    ASSERT_TRUE(closePopup());
    EXPECT_EQ(wallet("diamond"), 5);
    EXPECT_EQ(wallet("crystal"), 0) << "pack 1 has no bonus";
    setOutcome(3);
    ASSERT_TRUE(buyAndWait(kPack));
    EXPECT_EQ(popupTitle(), "購入キャンセル");
    ASSERT_TRUE(closePopup());
    EXPECT_EQ(wallet("diamond"), 5);
    EXPECT_EQ(wallet("crystal"), 0);
    EXPECT_EQ(hostCount("requestPurchasing|du.vuru.brask.item1"), 1);
    EXPECT_EQ(hostCount(std::string("requestPurchasing|") + kProduct), 1);
    EXPECT_EQ(UD::loadString("PURCHASE_PRODUCT_ID"), kProduct);
}

} // namespace

namespace {

class ShopUnsafePack : public ShopPurchase {
protected:
    void seedMore(const std::string&) override
    {
        writeCsv("shop_kakin", { "1,5,120,ダイヤ5個,お試し,0", "2' OR '1'='1,30,600,ダイヤ30個,おトク,0" });
    }
};

// A pack key that would change the ledger's SQL starts no purchase: nothing is asked of the
// store that could not be credited.
TEST_F(ShopUnsafePack, StartsNoPurchaseAndRecordsNothing)
{
    setWallet(0, 0, 0);
    openShop(1);
    hosttest::callHost<void>("clearReceived", "()V");
    setOutcome(1);
    ASSERT_TRUE(buy("shopList2' OR '1'='1"));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(popupTitle(), "購入キャンセル");
    EXPECT_FALSE(hostReceived("requestPurchasing|du.vuru.brask.item2' OR '1'='1"));
    EXPECT_EQ(WXSqlite::getInstance()->selectMax("id", "purchase_request"), 0);
    advance(1.0);
    EXPECT_EQ(wallet("diamond"), 0);
    ASSERT_TRUE(closePopup());
    ASSERT_TRUE(buyAndWait("shopList1"));
    EXPECT_EQ(wallet("diamond"), 5);
}

} // namespace
