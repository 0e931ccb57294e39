// The coin packs, bought with diamonds.
#include "gacha_shop/ShopLayer.h"

#include "ActivityAccessor.h"
#include "Sound.h"
#include "gacha_shop/ShopCharge.h"
#include "gacha_shop/ShopTableColumns.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

// The pack's key stays text because it builds names: key "3" gives the picture
// "shopgold/shopitem_g3.png" and the row "shopList3".
void ShopLayer::setConvertIntoCoinMenu(int mode)
{
    engine::ui::ListView* list = listView();
    if (!list)
        return;
    Common* common = Common::getInstance();
    for (const auto& pack : common->getCSV("shop_g")) {
        const std::string key = shopField(pack, ShopGold::Key);
        const int price = common->stoi(shopField(pack, ShopGold::Price));
        const int coins = common->stoi(shopField(pack, ShopGold::Coins));
        RowWidgets row = makeRow("shopgold/shopitem_g" + key + ".png", shopField(pack, ShopGold::Name),
            shopField(pack, ShopGold::Description), "btn_buy1.png", std::to_string(price));
        row.row->setName("shopList" + key);
        onBuy(row.button, [this, key, price, coins, mode] { buyCoinPack(key, price, coins, mode); });
        list->pushBackCustomItem(row.row);
    }
}

// A balance below the price offers diamonds instead. ShopCharge::buy tests the balance again
// inside its transaction, so the early check only picks the popup. When buy fails, the method ends
// before the sound, the analytics event and the mission progress.
void ShopLayer::buyCoinPack(const std::string& key, int price, int coins, int mode)
{
    if (ShopCharge::balance(ShopCharge::Currency::Diamond) < price) {
        setBuyDiamond(mode);
        return;
    }
    if (!ShopCharge::buy({ { ShopCharge::addCoinsStatement(coins), WXSqlite::Statement::Check::ChangesRow } },
            ShopCharge::Currency::Diamond, price))
        return;
    Sound::playSE("se_touch");
    ActivityAccessor::doFunctionWithArg("GAIEvent", "purchase", "purchase_gold" + key, "", "");
    Common* common = Common::getInstance();
    // Both amounts are stored; these refresh the counters, then the coins count for mission 2.
    common->changeCoin(true, 0);
    common->changeDiamond(false, 0);
    common->setMissionProgress(2, coins);
    refreshHeader();
    // Comes last because it replaces the rows, and key refers to the text held by a row's button
    // callback; use key only above this line.
    rebuildList(mode);
}
