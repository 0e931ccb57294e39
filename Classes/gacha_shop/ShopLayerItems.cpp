// The item list: boosts raised level by level for diamonds, special items once for crystals.
#include "gacha_shop/ShopLayer.h"

#include "Popup.h"
#include "Sound.h"
#include "WXSqlite.h"
#include "gacha_shop/ShopCharge.h"
#include "gacha_shop/ShopTableColumns.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <string>

using engine::Vec2;

namespace {

// Also serves as the index of the next row to sell: a boost without a shop_item row, or without a
// level in it, counts as level 0, and row 0 of its level table sells level 1.
int boughtLevel(int boostId)
{
    auto rows = WXSqlite::getInstance()->selectData("level", "shop_item", "id = " + std::to_string(boostId));
    if (rows.empty() || !rows.front().count("level"))
        return 0;
    return rows.front().at("level");
}

// The change of next_fever_time that the next level of boost 3 (stand-by, in minutes, lowered)
// or 4 (duration, in seconds, lengthened) brings.
int feverShift(int boostId, const Common::Table& levels, int level)
{
    Common* common = Common::getInstance();
    // The shift is the difference between the summed amounts after and before the next level. With
    // 5 up to the current level and 7 up to the next, gained is 2: boost 3 moves the time by -120
    // seconds, boost 4 by 2.
    const int gained = common->upgradeAmountUpTo(levels, level + 1) - common->upgradeAmountUpTo(levels, level);
    if (boostId == 3)
        return -60 * gained;
    if (boostId == 4)
        return gained;
    return 0;
}

// The battle bonus that a boost feeds, read again once its level is stored.
void rereadBonus(int boostId)
{
    // buyBoost calls this after the charge went through. Each setter covers a whole bonus group,
    // so boosts 3 and 4 share one; an id without a case changes nothing here.
    Common* common = Common::getInstance();
    switch (boostId) {
    case 3:
    case 4:
        common->setFeverDurationAndStandBy();
        break;
    case 5:
        common->setFeverCharaAndCoinDropRate();
        break;
    case 6:
        common->setTapDamageRate();
        break;
    case 7:
        common->setCoinDropRate();
        break;
    case 8:
        common->setCharaDropRate();
        break;
    case 9:
        common->setItemDropRate();
        break;
    default:
        break;
    }
}

} // namespace

// The mode is not used to choose rows. It travels into the buy handlers, which need it to rebuild
// this list or to come back from the diamond tab.
void ShopLayer::setItemMenu(int mode)
{
    Common* common = Common::getInstance();
    for (const auto& boost : common->getCSV("shop_item")) {
        const std::string id = shopField(boost, ShopBoost::Id);
        // Boosts 1 and 2 are not listed whatever their Display says. A row too short to have a
        // Display field reads as "" and is therefore shown.
        if (id == "1" || id == "2" || shopField(boost, ShopBoost::Display) == "0")
            continue;
        addBoostRow(boost, mode);
    }
    const Common::Table itemMaster = common->getCSV("item_master");
    for (const auto& item : common->getCSV("sp_item"))
        addSpecialItemRow(item, itemMaster, mode);
}

void ShopLayer::addBoostRow(const std::vector<std::string>& boost, int mode)
{
    Common* common = Common::getInstance();
    const int id = common->stoi(shopField(boost, ShopBoost::Id));
    const std::string key = shopField(boost, ShopBoost::LevelKey);
    // The key becomes part of the level table's path, so it must be a plain name without a slash
    // or two dots in a row. A bad row is left out and the rest of the list is still built.
    if (id <= 0 || key.empty() || key.find('/') != std::string::npos || key.find("..") != std::string::npos) {
        engine::log(
            "shop: boost row \"%s\" has no usable id or level table; skipped", shopField(boost, ShopBoost::Id).c_str());
        return;
    }
    const Common::Table levels = common->getCSV("shop_item/item_" + key);
    const int level = boughtLevel(id);
    const int maxLevel = static_cast<int>(levels.size());
    engine::log("itemLevel : %i", level);
    engine::log("maxItemLevel : %i", maxLevel);
    // With five level rows, a boost at level 3 is raisable: levels[3] holds the price and the
    // label shows 4. At level 5 there is no levels[5], so this flag must guard the lookup below.
    const bool raisable = level < maxLevel;
    std::string price = common->getText(68);
    if (raisable) {
        const auto& next = levels[level];
        // A level row needs at least two fields to hold a price. Otherwise the whole boost is left
        // out, before any widget is made for it.
        if (next.size() <= ShopBoostLevel::Price) {
            engine::log("shop: level %d of boost %d has no price; skipped", level + 1, id);
            return;
        }
        price = next[ShopBoostLevel::Price];
    }
    RowWidgets row = makeRow("item/item_" + shopField(boost, ShopBoost::Picture) + ".png",
        shopField(boost, ShopBoost::Name), shopField(boost, ShopBoost::Description), "btn_buy1.png", price);
    row.row->setName("shopList" + std::to_string(id));
    // makeRow gives the name label this node name; the level label takes its height from it, so
    // the two stay on one line.
    engine::Node* name = row.row->getChildByName("name");
    engine::Label* levelLabel
        = Popup::makeLabel(raisable ? common->formatText(66, { level + 1 }) : common->getText(67), 24);
    levelLabel->setAnchorPoint(Vec2(1, 0.5f));
    levelLabel->setPosition(row.row->getContentSize().width * 0.96f, name->getPositionY());
    row.row->addChild(levelLabel, 0, "level");
    // A boost at its maximum keeps a normal-looking button that does not react.
    row.button->setEnabled(raisable);
    row.button->setBright(true);
    // The handler keeps its own copies, because the locals here are gone when the tap comes. The
    // level is the one read at build time, which is why a purchase has to rebuild the list.
    onBuy(row.button, [this, boost, levels, level, mode] { buyBoost(boost, levels, level, mode); });
    listView()->pushBackCustomItem(row.row);
}

void ShopLayer::addSpecialItemRow(const std::vector<std::string>& item, const Common::Table& itemMaster, int mode)
{
    Common* common = Common::getInstance();
    const int itemId = common->stoi(shopField(item, SpItem::ItemId));
    // Ids count from 1 and the table's rows from 0. With 20 rows, id 20 reads itemMaster[19] and
    // id 21 is skipped.
    if (itemId <= 0 || itemId > static_cast<int>(itemMaster.size())) {
        engine::log("shop: special item %d has no item_master row; skipped", itemId);
        return;
    }
    const auto& master = itemMaster[itemId - 1];
    // The mere presence of a row in item means owned; its level is not looked at. Such an item
    // shows text 68 in place of a price and its button is disabled.
    const bool owned = !WXSqlite::getInstance()->selectData("id", "item", "id = " + std::to_string(itemId)).empty();
    const std::string priceText = owned ? common->getText(68) : shopField(item, SpItem::Price);
    RowWidgets row = makeRow("item/item_" + shopField(master, ItemMasterShop::Picture) + ".png",
        shopField(master, ItemMasterShop::Name), shopField(item, SpItem::Description), "btn_buy2.png", priceText);
    row.row->setName("spItem" + std::to_string(itemId));
    row.button->setEnabled(!owned);
    row.button->setBright(true);
    const int price = common->stoi(shopField(item, SpItem::Price));
    // The label is a child of the button that holds this handler. It is passed on so that a
    // shortage can be shown on the price itself.
    engine::Label* priceLabel = row.price;
    onBuy(row.button, [this, itemId, price, priceLabel, mode] { buySpecialItem(itemId, price, priceLabel, mode); });
    listView()->pushBackCustomItem(row.row);
}

void ShopLayer::buyBoost(const std::vector<std::string>& boost, const Common::Table& levels, int level, int mode)
{
    Common* common = Common::getInstance();
    const int id = common->stoi(shopField(boost, ShopBoost::Id));
    const int price
        = common->stoi(level < static_cast<int>(levels.size()) ? shopField(levels[level], ShopBoostLevel::Price) : "");
    // Too few diamonds leads to the offer to buy more, and mode tells that popup which list to
    // return to. Nothing has been written at this point.
    if (ShopCharge::balance(ShopCharge::Currency::Diamond) < price) {
        setBuyDiamond(mode);
        return;
    }
    const std::string boostId = std::to_string(id);
    using Check = WXSqlite::Statement::Check;
    std::vector<WXSqlite::Statement> goods;
    // The first level creates the boost's row, later ones raise it. The raise is worked out from
    // the stored level, not from the number the handler captured.
    if (level > 0)
        goods.push_back({ "UPDATE shop_item SET level = level + 1 WHERE id = " + boostId, Check::ChangesRow });
    else
        goods.push_back({ "INSERT INTO shop_item (id, level) VALUES (" + boostId + ", 1)", Check::Runs });
    // A fever time already stored was set with the old stand-by or duration, so it is moved by
    // what this level changes. The statement goes into the same purchase as the level itself.
    if (id == 3 || id == 4)
        goods.push_back({ "UPDATE fever SET next_fever_time = next_fever_time + "
                + std::to_string(feverShift(id, levels, level)) + " WHERE id = 1",
            Check::Runs });
    if (!ShopCharge::buy(goods, ShopCharge::Currency::Diamond, price))
        return;
    Sound::playSE("se_touch");
    // The price was already handed to ShopCharge::buy, so the amount here is 0.
    common->changeDiamond(false, 0);
    refreshHeader();
    rereadBonus(id);
    // Must come last: it removes the row whose handler holds boost and levels, and these
    // references may not be read afterwards.
    rebuildList(mode);
}

void ShopLayer::buySpecialItem(int itemId, int price, engine::Label* priceLabel, int mode)
{
    // Unlike a boost, an item that costs too much opens no popup; its price label turns yellow for
    // a moment.
    if (ShopCharge::balance(ShopCharge::Currency::Crystal) < price) {
        setPriceWarning(priceLabel);
        return;
    }
    // The new row, at level 0, is what addSpecialItemRow looks for, so the rebuilt list shows the
    // item as owned.
    if (!ShopCharge::buy({ { "INSERT INTO item (id, level) VALUES (" + std::to_string(itemId) + ", 0)" } },
            ShopCharge::Currency::Crystal, price))
        return;
    Sound::playSE("se_touch");
    Common::getInstance()->changeCrystal(false, 0);
    refreshHeader();
    rebuildList(mode);
}
