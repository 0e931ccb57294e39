// Diamond packs through the desktop host's simulated store: what the host receives, the wait
// overlay and its poll, the credit of a purchase once and only of what was bought, the
// result popups above the rebuilt list and taking the touches that land on them, a restore
// paid for like a purchase (or for a purchase that was never answered), and a credit that
// could not be written.
#include "game/gacha_shop/ShopScenario.h"

#include "gacha_shop/PurchaseLedger.h"

#include "engine/render/PressCheck.h"
#include "engine/ui/Widget.h"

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
    // A later restore is paid for like a purchase; the cancelled request is not.
    setOutcome(2);
    ASSERT_TRUE(buyAndWait());
    EXPECT_EQ(wallet("diamond"), 5 + kDiamonds);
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

struct CreditCase {
    const char* name;
    int code;
    const char* pack;
    int diamonds;
    int crystals;
};

void PrintTo(const CreditCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShopCredit : public ShopPurchase, public ::testing::WithParamInterface<CreditCase> { };

// A restore is what the store answers for a pack it already took the money for (after a
// reinstall): it pays like a purchase.
TEST_P(ShopCredit, IsWrittenThenShownComplete)
{
    const CreditCase& c = GetParam();
    setWallet(7, 5, 1);
    openShop(1);
    setOutcome(c.code);
    ASSERT_TRUE(buyAndWait(c.pack));
    EXPECT_EQ(popupTitle(), "購入完了");
    EXPECT_EQ(labelText(shopPath("resManagePopup/message")), "購入が完了しました");
    EXPECT_EQ(wallet("diamond"), 5 + c.diamonds);
    EXPECT_EQ(wallet("crystal"), 1 + c.crystals);
    EXPECT_EQ(wallet("coin"), 7);
    EXPECT_EQ(labelText(shopPath("headerBG/diamondBG/diamond")), std::to_string(5 + c.diamonds));
    EXPECT_EQ(labelText(shopPath("headerBG/crystalBG/crystal")), std::to_string(1 + c.crystals));
    EXPECT_EQ(PurchaseLedger::stateOf(shop()->getRequestId()), PurchaseLedger::CREDITED);
    advance(1.0);
    EXPECT_EQ(wallet("diamond"), 5 + c.diamonds) << "credited once";
    ASSERT_TRUE(closePopup());
    EXPECT_EQ(tryFind(shopPath("resManagePopup")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, ShopCredit,
    ::testing::Values(CreditCase { "bought", 1, kPack, kDiamonds, kCrystals },
        CreditCase { "restored", 2, kPack, kDiamonds, kCrystals },
        CreditCase { "restoredWithoutBonus", 2, "shopList1", 5, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

class ShopCreditFails : public ShopPurchase, public ::testing::WithParamInterface<FailureCase> { };

// The wallet row is away while the store answers: nothing is written, so nothing is shown as
// bought, and the paid request stays open for the store's next answer of that product.
TEST_P(ShopCreditFails, ShowsTheFailureAndKeepsTheRequestOpen)
{
    setWallet(0, 5, 1);
    openShop(1);
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "id = 2", "id = 1"));
    setOutcome(GetParam().code);
    ASSERT_TRUE(buyAndWait(kPack));
    EXPECT_EQ(popupTitle(), "購入キャンセル");
    const int paid = shop()->getRequestId();
    EXPECT_EQ(PurchaseLedger::stateOf(paid), PurchaseLedger::OPEN);
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "id = 1", "id = 2"));
    EXPECT_EQ(wallet("diamond"), 5);
    EXPECT_EQ(wallet("crystal"), 1);
    ASSERT_TRUE(closePopup());

    setOutcome(2);
    ASSERT_TRUE(buyAndWait(kPack));
    EXPECT_EQ(popupTitle(), "購入完了");
    EXPECT_EQ(wallet("diamond"), 5 + kDiamonds);
    EXPECT_EQ(wallet("crystal"), 1 + kCrystals);
    EXPECT_EQ(PurchaseLedger::stateOf(paid), PurchaseLedger::CREDITED);
    EXPECT_EQ(PurchaseLedger::stateOf(shop()->getRequestId()), PurchaseLedger::CLOSED);
}

INSTANTIATE_TEST_SUITE_P(Codes, ShopCreditFails, ::testing::Values(FailureCase { 1 }, FailureCase { 2 }),
    [](const auto& info) { return std::to_string(info.param.code); });

TEST_F(ShopPurchase, ARestoreAfterACreditedPurchaseCreditsItsOwnRequestOnly)
{
    setWallet(0, 0, 0);
    openShop(1);
    setOutcome(1);
    ASSERT_TRUE(buyAndWait());
    const int bought = shop()->getRequestId();
    ASSERT_TRUE(closePopup());
    ASSERT_EQ(wallet("diamond"), kDiamonds);
    setOutcome(2);
    ASSERT_TRUE(buyAndWait());
    EXPECT_EQ(popupTitle(), "購入完了");
    EXPECT_EQ(wallet("diamond"), 2 * kDiamonds);
    EXPECT_EQ(wallet("crystal"), 2 * kCrystals);
    EXPECT_EQ(PurchaseLedger::stateOf(bought), PurchaseLedger::CREDITED);
    EXPECT_EQ(PurchaseLedger::stateOf(shop()->getRequestId()), PurchaseLedger::CREDITED);
}

// The app ends while the store still works on a purchase (the shop and its poll go, as the
// process would); the next restore of that product credits it once, one of another pack
// only its own.
TEST_F(ShopPurchase, ARestoreCreditsAPurchaseCutShortOnce)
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
    EXPECT_EQ(wallet("diamond"), 5) << "a restore of another pack pays that pack";
    EXPECT_EQ(PurchaseLedger::stateOf(cutShort), PurchaseLedger::OPEN);
    ASSERT_TRUE(closePopup());

    ASSERT_TRUE(buyAndWait(kPack));
    EXPECT_EQ(popupTitle(), "購入完了");
    EXPECT_EQ(wallet("diamond"), 5 + kDiamonds);
    EXPECT_EQ(wallet("crystal"), kCrystals);
    EXPECT_EQ(PurchaseLedger::stateOf(cutShort), PurchaseLedger::CREDITED);
    EXPECT_EQ(PurchaseLedger::stateOf(shop()->getRequestId()), PurchaseLedger::CLOSED);
    ASSERT_TRUE(closePopup());

    ASSERT_TRUE(buyAndWait(kPack));
    EXPECT_EQ(wallet("diamond"), 5 + 2 * kDiamonds) << "the cut-short purchase is not paid again";
    EXPECT_EQ(PurchaseLedger::stateOf(cutShort), PurchaseLedger::CREDITED);
}

class ShopResultPopup : public ShopPurchase, public ::testing::WithParamInterface<FailureCase> {
protected:
    // The buy button a touch at `at` would reach if nothing lay above the list.
    engine::ui::Widget* buyButtonAt(const engine::Vec2& at)
    {
        for (engine::ui::Widget* item : list()->getItems()) {
            auto* button = dynamic_cast<engine::ui::Widget*>(item->getChildByName("buyButton"));
            if (button && button->hitTest(at))
                return button;
        }
        return nullptr;
    }
};

// The result popups lie over the list; the close button over the next row's buy button.
TEST_P(ShopResultPopup, TakesTheTouchesOnItAndNoneOfThemBuys)
{
    setWallet(0, 5, 1);
    openShop(1);
    setOutcome(GetParam().code);
    ASSERT_TRUE(buyAndWait(kPack));
    const int diamonds = wallet("diamond");
    const engine::Vec2 close = engine::render::PressCheck::getCentre(find(shopPath("resManagePopup/close")));
    ASSERT_NE(buyButtonAt(close), nullptr) << "the close button lies over a buy button";
    shot(std::string("over-list-") + std::to_string(GetParam().code));
    auto purchasesAsked = [] {
        const auto calls = hosttest::receivedCalls();
        return std::count_if(calls.begin(), calls.end(),
            [](const std::string& call) { return call.rfind("requestPurchasing", 0) == 0; });
    };
    hosttest::callHost<void>("clearReceived", "()V");
    ASSERT_TRUE(closePopup());
    advance(1.0);
    EXPECT_EQ(tryFind(shopPath("resManagePopup")), nullptr);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(purchasesAsked(), 0);
    EXPECT_EQ(wallet("diamond"), diamonds);

    // A tap on the frame itself over a buy button leaves the popup up and buys nothing.
    ASSERT_TRUE(buyAndWait(kPack));
    engine::Node* frame = find(shopPath("resManagePopup"));
    ASSERT_NE(frame, nullptr);
    const engine::Size size = frame->getContentSize();
    engine::Vec2 onFrame;
    bool found = false;
    for (float fy = 0.95f; fy > 0.05f && !found; fy -= 0.05f)
        for (float fx = 0.1f; fx < 0.8f && !found; fx += 0.1f) {
            onFrame = frame->convertToWorldSpace(engine::Vec2(size.width * fx, size.height * fy));
            found = buyButtonAt(onFrame) != nullptr;
        }
    ASSERT_TRUE(found) << "the frame lies over a buy button";
    const int shown = wallet("diamond");
    hosttest::callHost<void>("clearReceived", "()V");
    tapAt(onFrame.x, onFrame.y);
    advance(1.0);
    EXPECT_EQ(tryFind(shopPath("resManagePopup")), frame);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(purchasesAsked(), 0);
    EXPECT_EQ(wallet("diamond"), shown);

    // Away from the popup the list stays usable while it is up.
    scrollTo("shopList1");
    ASSERT_TRUE(tap(rowPath("shopList1") + "/buyButton"));
    EXPECT_TRUE(hostReceived("requestPurchasing|du.vuru.brask.item1"));
}

INSTANTIATE_TEST_SUITE_P(Codes, ShopResultPopup, ::testing::Values(FailureCase { 1 }, FailureCase { 3 }),
    [](const auto& info) { return std::to_string(info.param.code); });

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
