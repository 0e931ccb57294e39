#pragma once

// Rows and columns of the small tables that Common reads itself.

// Table "default": one base value per row, in column 1.
namespace DefaultTable {
constexpr int Value = 1;
constexpr int CoinLimitRow = 0;
constexpr int FeverStandByRow = 2;
constexpr int FeverDurationRow = 3;
constexpr int FeverDropRateRow = 4;
constexpr int TapDamageRateRow = 5;
constexpr int CoinDropRateRow = 6;
constexpr int CharaDropRateRow = 7;
constexpr int ItemDropRateRow = 8;
} // namespace DefaultTable

// Table "shop_item" (row id - 1): column 1 names the upgrade table "shop_item/item_<key>".
namespace ShopItemTable {
constexpr int UpgradeKey = 1;
} // namespace ShopItemTable

// Tables "shop_item/item_<key>": one row per upgrade level.
namespace UpgradeTable {
constexpr int Level = 0;
constexpr int Amount = 2;
} // namespace UpgradeTable

// Table "text" (row id - 1).
namespace TextTable {
constexpr int Text = 1;
} // namespace TextTable

// Table "rate" (row id - 1).
namespace RateTable {
constexpr int Value = 2;
} // namespace RateTable

// Tables "arena" and "arenadaily_<day>": one row per enemy of a round, in line-up order.
namespace ArenaTable {
constexpr int Round = 0;
constexpr int CharaId = 1;
constexpr int CharaLevel = 2;
constexpr int HP = 3;
constexpr int Attack = 4;
constexpr int Defense = 5;
constexpr int Speed = 6;
} // namespace ArenaTable
