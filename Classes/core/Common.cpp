/*
 * Creates the one Common object on first use and fills its limits, rates and effect flag. The
 * numbers share one path: a base value from the "default" table, changed by the amounts of a shop
 * item's upgrade table up to the level stored in the database. The setters don't read each other's
 * results, so their order is free. A level stored later has no effect on a field until its setter
 * runs again.
 */
#include "Common.h"

#include "CoreTableColumns.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"

#include <string>

Common* Common::mCommon = nullptr;

Common* Common::getInstance()
{
    if (!mCommon) {
        // Stored before initialising: the initialisation asks for the instance itself.
        mCommon = new Common();
        mCommon->initialize();
    }
    return mCommon;
}

void Common::initialize()
{
    setEffectCutFlag();
    setCoinLimit();
    setFeverDurationAndStandBy();
    setFeverCharaAndCoinDropRate();
    setTapDamageRate();
    setCoinDropRate();
    setCharaDropRate();
    setItemDropRate();
}

void Common::setEffectCutFlag()
{
    mEffectCutFlag = UD::loadBool("EffectCutFlag");
}

int Common::defaultValue(int row)
{
    return cellInt(getCSV("default"), row, DefaultTable::Value);
}

int Common::shopItemLevel(int item)
{
    auto rows = WXSqlite::getInstance()->selectData("level", "shop_item",
                                                    "id = " + std::to_string(item));
    if (rows.empty())
        return 0;
    auto level = rows.front().find("level");
    return level == rows.front().end() ? 0 : level->second;
}

int Common::upgradeBonus(int item, int level)
{
    // Item ids start at 1 and table rows at 0, so item 5 is read from row 4.
    std::string key = cell(getCSV("shop_item"), item - 1, ShopItemTable::UpgradeKey);
    if (key.empty())
        return 0;
    // The key becomes part of a file name, so one that could point outside the "shop_item" folder
    // is refused and counts as no bonus.
    if (key.find('/') != std::string::npos || key.find("..") != std::string::npos) {
        engine::log("shop_item %d: upgrade key is not a table name", item);
        return 0;
    }
    return upgradeAmountUpTo(getCSV("shop_item/item_" + key), level);
}

// Amounts are increments, not totals: with rows (level 1, 10), (level 2, 20), (level 3, 30) a
// bought level of 2 gives 10 + 20 = 30, and level 0 gives 0.
int Common::upgradeAmountUpTo(const Table& upgrades, int level)
{
    int bonus = 0;
    // Stops at the first level above the bought one, even if later rows are lower.
    for (int row = 0; row < static_cast<int>(upgrades.size()); ++row) {
        if (cellInt(upgrades, row, UpgradeTable::Level) > level)
            break;
        bonus += cellInt(upgrades, row, UpgradeTable::Amount);
    }
    return bonus;
}

void Common::setCoinLimit()
{
    mCoinLimit = defaultValue(DefaultTable::CoinLimitRow) + upgradeBonus(1, shopItemLevel(1));
}

void Common::setFeverDurationAndStandBy()
{
    // One query serves both items; an item without a row keeps level 0.
    auto rows = WXSqlite::getInstance()->selectData("id, level", "shop_item", "id IN (3, 4)");
    int standByLevel = 0;
    int durationLevel = 0;
    for (const auto& row : rows) {
        auto id = row.find("id");
        auto level = row.find("level");
        if (id == row.end() || level == row.end())
            continue;
        if (id->second == 3)
            standByLevel = level->second;
        else if (id->second == 4)
            durationLevel = level->second;
    }
    mFeverStandBy = defaultValue(DefaultTable::FeverStandByRow);
    mFeverDuration = defaultValue(DefaultTable::FeverDurationRow);
    // Each unit of item 3's amount takes 60 off the stand-by, so a bonus of 5 shortens it by 300,
    // while item 4's amount is added unscaled.
    mFeverStandBy -= 60 * upgradeBonus(3, standByLevel);
    mFeverDuration += upgradeBonus(4, durationLevel);
}

void Common::setFeverCharaAndCoinDropRate()
{
    int value = defaultValue(DefaultTable::FeverDropRateRow) + upgradeBonus(5, shopItemLevel(5));
    mFeverCharaDropRate = value;
    mFeverCoinDropRate = value;
}

void Common::setTapDamageRate()
{
    mTapDamageRate = defaultValue(DefaultTable::TapDamageRateRow) + upgradeBonus(6, shopItemLevel(6));
}

void Common::setCoinDropRate()
{
    mCoinDropRate = defaultValue(DefaultTable::CoinDropRateRow) + upgradeBonus(7, shopItemLevel(7));
}

void Common::setCharaDropRate()
{
    mCharaDropRate = defaultValue(DefaultTable::CharaDropRateRow) + upgradeBonus(8, shopItemLevel(8));
}

void Common::setItemDropRate()
{
    mItemDropRate = defaultValue(DefaultTable::ItemDropRateRow) + upgradeBonus(9, shopItemLevel(9));
}
