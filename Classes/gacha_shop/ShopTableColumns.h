#pragma once

#include <string>
#include <vector>

// Columns of the shop's tables.

// "shop_kakin": one diamond pack per row.
namespace ShopKakin {
constexpr int Key = 0; // text: in the product id and the picture name
constexpr int Diamonds = 1;
constexpr int Price = 2; // yen
constexpr int Name = 3;
constexpr int Description = 4;
constexpr int Crystals = 5; // bonus, 0 for none
} // namespace ShopKakin

// "shop_g": one coin pack per row.
namespace ShopGold {
constexpr int Key = 0;
constexpr int Price = 1; // diamonds
constexpr int Coins = 2;
constexpr int Name = 3;
constexpr int Description = 4;
} // namespace ShopGold

// "shop_item": one boost per row (its level table is "shop_item/item_" + LevelKey).
namespace ShopBoost {
constexpr int Id = 0;
constexpr int LevelKey = 1;
constexpr int Name = 2;
constexpr int Description = 3;
constexpr int Picture = 4;
constexpr int Display = 5; // "0" hides the row
} // namespace ShopBoost

// "shop_item/item_<key>": one row per level; the row's number (from 0) is the level it sells.
// Its level and amount columns are the battle bonuses' (UpgradeTable).
namespace ShopBoostLevel {
constexpr int Price = 1; // diamonds
} // namespace ShopBoostLevel

// "sp_item": one special item per row.
namespace SpItem {
constexpr int ItemId = 1; // an item_master id
constexpr int Price = 2; // crystals
constexpr int Description = 3;
} // namespace SpItem

// "item_master" (row id - 1), as the shop reads it.
namespace ItemMasterShop {
constexpr int Name = 1;
constexpr int Picture = 14;
} // namespace ItemMasterShop

// "shop_chara": one character on sale per row.
namespace ShopChara {
constexpr int CharaId = 1;
constexpr int Price = 2; // diamonds
} // namespace ShopChara

// A field of a shop table's row; "" when the row is shorter.
inline std::string shopField(const std::vector<std::string>& row, int column)
{
    return column >= 0 && column < static_cast<int>(row.size()) ? row[column] : std::string();
}
