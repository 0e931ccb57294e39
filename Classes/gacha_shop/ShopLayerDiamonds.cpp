// The diamond packs, bought for money through the host's store and polled until it answers.
#include "gacha_shop/ShopLayer.h"

#include "ActivityAccessor.h"
#include "Sound.h"
#include "UD.h"
#include "gacha_shop/PurchaceWaitLayer.h"
#include "gacha_shop/PurchaseLedger.h"
#include "gacha_shop/ShopTableColumns.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace {

constexpr const char* kApplicationId = "du.vuru.brask";

enum Verdict { WAITING = 0, FAILED = 1, SUCCEEDED = 2 };

// The host's purchase state as the shop reads it, logged as it is read.
int verdictOf(int code)
{
    switch (code) {
    case 1:
        engine::log("課金きたーーーーーーーーーーー");
        return SUCCEEDED;
    case 2:
        engine::log("リストアきたーーーーーーーーーーー");
        return SUCCEEDED;
    case 3:
        engine::log("課金 CANCELーーーーーーーーーーー");
        return FAILED;
    case 4:
        engine::log("課金 ERRORーーーーーーーーーーー");
        return FAILED;
    case 5:
    case 8:
        engine::log("課金 STORE_STATE_UNKNOWNーーーーーーーーーーー");
        return FAILED;
    default:
        engine::log("課金処理中 ーーーーーーーーーーー");
        return WAITING;
    }
}

} // namespace

void ShopLayer::setDiamondMenu()
{
    engine::ui::ListView* list = listView();
    Common* common = Common::getInstance();
    for (const auto& pack : common->getCSV("shop_kakin")) {
        const std::string key = shopField(pack, ShopKakin::Key);
        RowWidgets row = makeRow("shopitem/shopitem_" + key + ".png", shopField(pack, ShopKakin::Name),
            shopField(pack, ShopKakin::Description), "btn_buy.png",
            common->formatText(51, { shopField(pack, ShopKakin::Price) }));
        row.row->setName("shopList" + key);
        onBuy(row.button, [this, pack] { buyDiamondPack(pack); });
        list->pushBackCustomItem(row.row);
    }
}

void ShopLayer::buyDiamondPack(const std::vector<std::string>& pack)
{
    Common* common = Common::getInstance();
    const std::string key = shopField(pack, ShopKakin::Key);
    const std::string diamonds = shopField(pack, ShopKakin::Diamonds);
    const std::string price = shopField(pack, ShopKakin::Price);
    const std::string crystals = shopField(pack, ShopKakin::Crystals);
    Sound::playSE("se_touch");
    engine::log(">>> price:%s円, diamond:%s", price.c_str(), diamonds.c_str());
    const std::string productId = std::string(kApplicationId) + ".item" + key;
    engine::log(">>> productId:%s", productId.c_str());
    UD::saveString("PURCHASE_PRODUCT_ID", productId);
    UD::saveInt("PURCHASE_ITEM_NUM", common->stoi(diamonds));
    UD::saveInt("PURCHASE_PRICE", common->stoi(price));
    UD::saveInt("PURCHASE_PRESENT", common->stoi(crystals));
    // What is credited is the request kept in the database, not the editable settings.
    mRequestId = PurchaseLedger::record(productId, common->stoi(diamonds), common->stoi(crystals));
    if (!mRequestId) {
        // Without a record a payment could not be credited: no purchase is started.
        showPurchasePopup("購入キャンセル", "購入をキャンセルしました。", nullptr);
        return;
    }
    mPurchaseStatus = 0;
    StoreHandler::setCallBack(this);
    if (!StoreHandler::canMakePayments()) {
        // Kept for platforms that refuse payments; the desktop and Android stores never do.
        engine::log("課金いけない");
        PurchaseLedger::close(mRequestId);
        showPurchasePopup("購入制限", "購入が制限されています", nullptr);
        return;
    }
    engine::log("課金いけるのでこれをリクエスト %s", productId.c_str());
    productRequestStart(productId);
    schedule(schedule_selector(ShopLayer::checkBought), 0.2f);
    if (auto* wait = PurchaceWaitLayer::create())
        addChild(wait, OVERLAY_Z, WAIT_TAG);
}

void ShopLayer::callBackFunc(int)
{
}

void ShopLayer::checkBought(float)
{
    const int code = ActivityAccessor::doIntFunction("isSuccessBuyItem", "");
    mPurchaseStatus = verdictOf(code);
    // A host that never answers keeps the overlay up: leaving could drop a paid purchase.
    if (mPurchaseStatus == WAITING)
        return;
    const int verdict = mPurchaseStatus;
    engine::log(verdict == FAILED ? "失敗 storeStatus %d" : "成功 storeStatus %d", verdict);
    unschedule(schedule_selector(ShopLayer::checkBought));
    mPurchaseStatus = 0;
    removeChildByTag(WAIT_TAG);
    endPurchase(verdict, code);
}

void ShopLayer::endPurchase(int verdict, int code)
{
    if (verdict == FAILED) {
        PurchaseLedger::close(mRequestId);
        showPurchasePopup("購入キャンセル", "購入をキャンセルしました。", [this] { rebuildList(1); });
        return;
    }
    // The four keys stay the record of the last purchase; the credit comes from the ledger.
    // A restore is credited like a purchase.
    const PurchaseLedger::Credit credit
        = code == 2 ? PurchaseLedger::creditRestored(mRequestId) : PurchaseLedger::creditBought(mRequestId);
    if (!credit.requestId) {
        // Nothing was written: the request stays open for a later answer of the store.
        showPurchasePopup("購入キャンセル", "購入をキャンセルしました。", [this] { rebuildList(1); });
        return;
    }
    showPurchasePopup("購入完了", "購入が完了しました", nullptr);
    // The amounts are stored; these only refresh the counters.
    Common::getInstance()->changeDiamond(true, 0);
    if (credit.crystals > 0)
        Common::getInstance()->changeCrystal(true, 0);
    refreshHeader();
    rebuildList(1);
}
