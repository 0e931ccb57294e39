// Goods for diamonds and crystals: a price equal to the balance buys, one more refuses; boosts
// level by level with the battle bonuses and the fever shift they bring; coin packs with their
// event and a sum held at the int range; a failed write that leaves goods and balance as they
// were; table rows without their master row or price skipped.
#include "game/gacha_shop/ShopScenario.h"

#include "character/EvolutionLayer.h"

#include "engine/ui/Button.h"

#include <climits>

namespace {

// Buys goods in shop modes 2, 3 and 4 and checks the balance, the stored goods, the labels and the
// sounds that follow. The parameterized suites take their mode, row and expected numbers from case
// structs, and this one tells value() which column, table and condition to read for the goods.
// Wallets and replacement tables are put in place before the shop opens, because its rows are
// built from them. Sounds and host calls are cleared after opening, so that what is counted comes
// from the tap.
struct Goods {
    const char* column;
    const char* table;
    const char* where;
};

// One purchase seen from both sides of its price: the same case is funded with exactly the price
// and with one less. The price must therefore match the row's price in the sample tables, and
// goodsBefore must hold before any purchase.
struct PriceCase {
    const char* name;
    int mode;
    const char* row;
    const char* currency; // user_parameter column paid with
    int price;
    Goods goods;
    int goodsBefore;
    int goodsAfter;
};

// GoogleTest finds this overload by argument type and prints the name in failure messages instead
// of the struct's bytes.
void PrintTo(const PriceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShopPrices : public ShopScenario, public ::testing::WithParamInterface<PriceCase> {
protected:
    // Puts the amount in the currency the case pays with and 0 in the others. Coins start at 0 as
    // well, which the coin pack case relies on for its goodsBefore.
    void fund(int amount)
    {
        // Wrapped in std::string so that the text is compared, not two pointers.
        const bool diamonds = std::string(GetParam().currency) == "diamond";
        setWallet(0, diamonds ? amount : 0, diamonds ? 0 : amount);
    }
    int goods() { return value(GetParam().goods.column, GetParam().goods.table, GetParam().goods.where); }
};

TEST_P(ShopPrices, APriceEqualToTheBalanceBuysAndLeavesNothing)
{
    const PriceCase& c = GetParam();
    fund(c.price);
    openShopIn("Arena", c.mode);
    // Checked before the tap, so that goods already present cannot pass for bought ones.
    ASSERT_EQ(goods(), c.goodsBefore);
    clearSounds();
    ASSERT_TRUE(buy(c.row));
    EXPECT_EQ(wallet(c.currency), 0);
    EXPECT_EQ(goods(), c.goodsAfter);
    // For diamonds the path becomes headerBG/diamondBG/diamond; the crystal header follows the
    // same pattern.
    EXPECT_EQ(labelText(shopPath(std::string("headerBG/") + c.currency + "BG/" + c.currency)), "0");
    EXPECT_EQ(effects(), std::vector<std::string> { "se_touch" });
    EXPECT_EQ(tryFind(shopPath("buyDiamondPopup")), nullptr);
    EXPECT_NE(rowPath(c.row), "") << "the row is still listed";
}

TEST_P(ShopPrices, OneBelowThePriceRefusesAndWritesNothing)
{
    const PriceCase& c = GetParam();
    // The nearest balance that must be refused: a price of 5 is tried with 4.
    fund(c.price - 1);
    openShopIn("Arena", c.mode);
    clearSounds();
    // The label's path is taken before the tap, because its colour has to be read while the flash
    // is still showing.
    const std::string price = rowPath(c.row) + "/buyButton/price";
    ASSERT_TRUE(buy(c.row));
    EXPECT_EQ(wallet(c.currency), c.price - 1);
    EXPECT_EQ(goods(), c.goodsBefore);
    if (std::string(c.currency) == "diamond") {
        EXPECT_NE(tryFind(shopPath("buyDiamondPopup")), nullptr);
        EXPECT_TRUE(effects().empty()) << "the buy button sounds only once the price is covered";
        // Diamond cases end here; the checks below hold for crystals only.
        return;
    }
    // Crystals: the price flashes yellow, nothing else opens.
    EXPECT_EQ(tryFind(shopPath("buyDiamondPopup")), nullptr);
    EXPECT_EQ(effects(), std::vector<std::string> { "se_cannotpush" });
    auto* label = dynamic_cast<engine::Label*>(find(price));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 0, 255));
    // 0.3 seconds of game time are enough for the flash to end and the label to be white again.
    advance(0.3);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 255, 255));
}

// COUNT(*) returns a row even when nothing matches, so the character case starts at 0, while the
// boost and the special item read -1 before their purchase.
INSTANTIATE_TEST_SUITE_P(Tabs, ShopPrices,
    ::testing::Values(
        PriceCase { "coinPack", 2, "shopList1", "diamond", 5, { "coin", "user_parameter", "id = 1" }, 0, 5000 },
        PriceCase { "boost", 3, "shopList3", "diamond", 10, { "level", "shop_item", "id = 3" }, -1, 1 },
        PriceCase { "specialItem", 3, "spItem1", "crystal", 20, { "id", "item", "id = 1" }, -1, 1 },
        PriceCase {
            "character", 4, "shopList3", "diamond", 30, { "COUNT(*)", "user_character", "chara_id = 3" }, 0, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

// Describes one bonus over all its levels. The field is a pointer to a member of Common, so one
// test body can check different bonuses.
struct BoostCase {
    int id;
    int32_t Common::*field;
    int base; // the "default" table's value
    int scale; // what one amount of the level table is worth in the field
    // One entry per level in buying order; the length sets how many purchases the test makes.
    std::vector<int> amounts;
    // When true, next_fever_time must move by the same signed number of seconds as the field.
    bool shiftsFever;
};

void PrintTo(const BoostCase& c, std::ostream* os)
{
    *os << c.id;
}

class ShopBoosts : public ShopScenario, public ::testing::WithParamInterface<BoostCase> { };
class ShopListPlace : public ShopScenario { };

// Each level bought raises the bonus by its row's amount, moves the fever clock by the change
// of stand-by and duration, and the row shows the next level and price until the last.
TEST_P(ShopBoosts, EachLevelRaisesItsBonusUntilTheLast)
{
    const BoostCase& c = GetParam();
    // Three levels cost 10, 20 and 30, so 1000 leaves 940 and no purchase fails for want of
    // diamonds.
    setWallet(0, 1000, 0);
    Common* common = Common::getInstance();
    // Common is one instance shared by the tests of the process, so it is initialized again and
    // the default checked before anything is bought.
    common->initialize();
    EXPECT_EQ(common->*c.field, c.base);
    openShopIn("Arena", 3);
    const std::string name = "shopList" + std::to_string(c.id);
    int expected = c.base;
    int diamonds = 1000;
    for (std::size_t level = 0; level < c.amounts.size(); ++level) {
        const int price = 10 * static_cast<int>(level + 1);
        EXPECT_EQ(labelText(rowPath(name) + "/level"), common->formatText(66, { static_cast<int>(level + 1) }));
        EXPECT_EQ(priceOf(name), std::to_string(price));
        // Read again before each purchase, so the difference below belongs to this level alone.
        const int fever = value("next_fever_time", "fever", "id = 1");
        ASSERT_TRUE(buy(name));
        diamonds -= price;
        // Stand-by shrinks: with scale -60 and amounts 5, 5, 10 it goes 3600, 3300, 3000, 2400.
        // Duration grows: 30, 35, 40, 50.
        expected += c.scale * c.amounts[level];
        EXPECT_EQ(common->*c.field, expected) << "level " << level + 1;
        EXPECT_EQ(value("level", "shop_item", "id = " + std::to_string(c.id)), static_cast<int>(level + 1));
        EXPECT_EQ(value("next_fever_time", "fever", "id = 1") - fever, c.shiftsFever ? c.scale * c.amounts[level] : 0);
        EXPECT_EQ(wallet("diamond"), diamonds);
    }
    // Past the last level the row stays listed, but fixed texts take the place of the level and
    // the price.
    EXPECT_EQ(labelText(rowPath(name) + "/level"), text(67));
    EXPECT_EQ(priceOf(name), text(68));
    auto* button = dynamic_cast<engine::ui::Button*>(find(rowPath(name) + "/buyButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isBright()) << "it keeps its normal look";
    // A true result means the tap was made, not that something was sold; the balance below shows
    // the difference.
    ASSERT_TRUE(buy(name));
    EXPECT_EQ(wallet("diamond"), diamonds) << "a boost at its last level is not sold";
}

// Boost 5 is listed twice because it raises two fields. The index in the name keeps the two apart,
// as 2_5 and 3_5, since test names in a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Ids, ShopBoosts,
    ::testing::Values(BoostCase { 3, &Common::mFeverStandBy, 3600, -60, { 5, 5, 10 }, true },
        BoostCase { 4, &Common::mFeverDuration, 30, 1, { 5, 5, 10 }, true },
        BoostCase { 5, &Common::mFeverCharaDropRate, 10, 1, { 5, 5, 10 }, false },
        BoostCase { 5, &Common::mFeverCoinDropRate, 10, 1, { 5, 5, 10 }, false },
        BoostCase { 6, &Common::mTapDamageRate, 100, 1, { 10, 10, 20 }, false },
        BoostCase { 7, &Common::mCoinDropRate, 0, 1, { 5, 5, 10 }, false },
        BoostCase { 8, &Common::mCharaDropRate, 0, 1, { 1, 1, 2 }, false },
        BoostCase { 9, &Common::mItemDropRate, 0, 1, { 1, 1, 2 }, false }),
    [](const auto& info) { return std::to_string(info.index) + "_" + std::to_string(info.param.id); });

// One kept place for every list of the shop: after a purchase the rebuilt list and a later
// tab (of the same length here, so the place reads the same) both start there.
TEST_F(ShopListPlace, APurchaseKeepsTheScrollPlaceForThisAndTheNextTab)
{
    setWallet(0, 100, 0);
    openShopIn("Arena", 2);
    // An offset other than 0, so that a list starting again at the top would be noticed.
    list()->setScrollOffset(60);
    frames(1);
    // Tapped without a scrollTo before it, so the test itself does not move the list away from 60.
    ASSERT_TRUE(tap(rowPath("shopList1") + "/buyButton"));
    ASSERT_EQ(wallet("diamond"), 95);
    EXPECT_FLOAT_EQ(list()->getScrollOffset(), 60);
    ASSERT_TRUE(tap(shopPath("jewelTab")));
    EXPECT_FLOAT_EQ(list()->getScrollOffset(), 60);
    // Another shop starts at the top.
    openShopIn("Arena", 1);
    EXPECT_FLOAT_EQ(list()->getScrollOffset(), 0);
}

class ShopFeverShift : public ShopScenario {
protected:
    // The columns are level, price and amount. Small, unequal amounts keep the two shifts apart: 1
    // minute of stand-by and 5 seconds of duration.
    void seedMore(const std::string&) override
    {
        writeCsv("shop_item/item_feverstandby", { "1,10,1", "2,20,2" });
        writeCsv("shop_item/item_feverduration", { "1,10,5" });
    }
};

TEST_F(ShopFeverShift, OneMinuteLessStandByMovesTheClockBy60AndFiveSecondsMoreBy5)
{
    setWallet(0, 100, 0);
    // A known start for the clock: 1000 - 60 gives 940, and 940 + 5 gives 945. The second purchase
    // builds on the first.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("fever", "next_fever_time = 1000", "id = 1"));
    openShopIn("Arena", 3);
    ASSERT_TRUE(buy("shopList3"));
    EXPECT_EQ(value("next_fever_time", "fever", "id = 1"), 940);
    ASSERT_TRUE(buy("shopList4"));
    EXPECT_EQ(value("next_fever_time", "fever", "id = 1"), 945);
    EXPECT_EQ(Common::getInstance()->mFeverStandBy, 3600 - 60);
    EXPECT_EQ(Common::getInstance()->mFeverDuration, 30 + 5);
}

class ShopCoins : public ShopScenario { };

TEST_F(ShopCoins, APackTakesItsDiamondsSendsItsEventAndCountsItsCoins)
{
    // Ten diamonds are exactly the price of pack 2, which leaves none for the second tap.
    setWallet(100, 10, 0);
    openShopIn("Arena", 2);
    // Cleared after the shop has opened, so calls made while opening are not counted.
    hosttest::callHost<void>("clearReceived", "()V");
    const int mission = value("progress", "mission", "id = 2");
    ASSERT_TRUE(buy("shopList2"));
    EXPECT_EQ(wallet("diamond"), 0);
    EXPECT_EQ(wallet("coin"), 100 + 12000);
    // The mission advances by the coins received, 12000, not by one per purchase.
    EXPECT_EQ(value("progress", "mission", "id = 2"), mission + 12000);
    EXPECT_EQ(hostCount("doFunctionWithArg|GAIEvent|purchase|purchase_gold2||"), 1);
    EXPECT_EQ(labelText(shopPath("headerBG/diamondBG/diamond")), "0");
    // The next one is refused without an event.
    ASSERT_TRUE(buy("shopList1"));
    EXPECT_EQ(hostCount("doFunctionWithArg|GAIEvent|purchase|purchase_gold1||"), 0);
    EXPECT_EQ(wallet("coin"), 100 + 12000);
}

// The evolution screen opens the shop on itself, below the reach of the currency refresh.
TEST_F(ShopCoins, AShopDeeperInTheTreeStillShowsItsNewBalance)
{
    setWallet(0, 12, 0);
    show([] { return Main::createScene(); });
    auto* evolution = EvolutionLayer::create(1);
    findAll("Main").front()->addChild(evolution, ShopLayer::OVERLAY_Z);
    // The shop hangs under the evolution layer, which itself hangs under Main, so it sits one
    // level deeper than a shop added to Main directly. The header must still drop from 12 to 7.
    addShop(evolution, 2, ShopLayer::EVOLUTION_SHOP_TAG);
    ASSERT_TRUE(buy("shopList1"));
    EXPECT_EQ(labelText(shopPath("headerBG/diamondBG/diamond")), "7");
}

TEST_F(ShopCoins, ACoinSumPastTheIntRangeIsHeldAtItsTop)
{
    // Pack 1 adds 5000 coins where only 10 still fit in an int. The sum stops at INT_MAX and the
    // full 5 diamonds are still taken.
    setWallet(INT_MAX - 10, 10, 0);
    openShopIn("Arena", 2);
    ASSERT_TRUE(buy("shopList1"));
    EXPECT_EQ(wallet("coin"), INT_MAX);
    EXPECT_EQ(wallet("diamond"), 5);
}

// A purchase whose charge is made to fail. goodsBefore is also the value expected afterwards, so
// no second number is needed.
struct FailedWriteCase {
    const char* name;
    int mode;
    const char* row;
    const char* guarded; // the wallet column whose update fails
    Goods goods;
    int goodsBefore;
    std::vector<std::string> sounds; // a character's button sounds before its write
};

void PrintTo(const FailedWriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShopFailedWrite : public ShopScenario, public ::testing::WithParamInterface<FailedWriteCase> { };

// The charge fails after the goods were written in the same transaction: both stay as they were.
TEST_P(ShopFailedWrite, LeavesGoodsAndBalanceUnchanged)
{
    const FailedWriteCase& c = GetParam();
    // The balances cover the price in all four cases, so a refusal for lack of funds cannot be
    // mistaken for the failed write.
    setWallet(50, 100, 100);
    // The trigger aborts an UPDATE that sets the guarded column. It is created after setWallet, so
    // that filling the wallet does not run into it.
    ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction("user_parameter",
        { std::string("CREATE TRIGGER wallet_full BEFORE UPDATE OF ") + c.guarded
            + " ON user_parameter BEGIN SELECT RAISE(ABORT, 'disk full'); END" }));
    openShopIn("Arena", c.mode);
    clearSounds();
    ASSERT_TRUE(buy(c.row));
    // Goods written before the failed charge must be rolled back with it; a coin pack, for
    // example, still reads 50 coins.
    EXPECT_EQ(value(c.goods.column, c.goods.table, c.goods.where), c.goodsBefore);
    EXPECT_EQ(wallet("coin"), 50);
    EXPECT_EQ(wallet("diamond"), 100);
    EXPECT_EQ(wallet("crystal"), 100);
    EXPECT_EQ(effects(), c.sounds);
    // The fever clock must not move either, which matters for the boost case, where a successful
    // purchase would shift it.
    EXPECT_EQ(value("next_fever_time", "fever", "id = 1"), 0);
}

// The character case counts rows with id > 0, so a stored copy of whichever character would show,
// not just one of the character on sale.
INSTANTIATE_TEST_SUITE_P(Goods, ShopFailedWrite,
    ::testing::Values(
        FailedWriteCase { "coinPack", 2, "shopList1", "diamond", { "coin", "user_parameter", "id = 1" }, 50, {} },
        FailedWriteCase { "feverBoost", 3, "shopList3", "diamond", { "level", "shop_item", "id = 3" }, -1, {} },
        FailedWriteCase { "specialItem", 3, "spItem2", "crystal", { "id", "item", "id = 2" }, -1, {} },
        FailedWriteCase {
            "character", 4, "shopList5", "diamond", { "COUNT(*)", "user_character", "id > 0" }, 0, { "se_touch" } }),
    [](const auto& info) { return std::string(info.param.name); });

class ShopBadRows : public ShopScenario {
protected:
    // Bad rows stand beside good ones: item 99 and character 999 come first in their tables, so
    // the rows after them show that building goes on. The tap damage table has a level but no
    // price.
    void seedMore(const std::string&) override
    {
        writeCsv("sp_item", { "1,99,10,no such item", "2,1,20,a sword" });
        writeCsv("shop_item/item_tapdamage", { "1" });
        writeCsv("shop_chara", { "1,999,10", "2,3,30" });
    }
};

TEST_F(ShopBadRows, RowsWithoutTheirMasterRowOrPriceAreSkippedAndTheTabsStillBuild)
{
    // Mode 3 lists special items and boosts together, so one opening covers both kinds of skipped
    // row. An empty rowPath means the row is not listed.
    openShopIn("Arena", 3);
    EXPECT_EQ(rowPath("spItem99"), "");
    EXPECT_NE(rowPath("spItem1"), "");
    EXPECT_EQ(rowPath("shopList6"), "") << "its level table has no price";
    EXPECT_NE(rowPath("shopList5"), "");
    EXPECT_TRUE(logContains("special item 99 has no item_master row"));
    EXPECT_TRUE(logContains("level 1 of boost 6 has no price"));

    // Characters are built in another mode, so the shop is opened again before their rows are
    // looked up.
    openShopIn("Arena", 4);
    EXPECT_EQ(rowPath("shopList999"), "");
    EXPECT_NE(rowPath("shopList3"), "");
    EXPECT_TRUE(logContains("character 999 on sale has no chara_master row"));
}

} // namespace
