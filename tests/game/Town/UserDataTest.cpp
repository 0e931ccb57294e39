// The town's save state: its keys in the settings store, coins by difference, cats, rank and
// the missions now open.
#include "TownFixture.h"

#include "support/RefuseWrites.h"

#include "Town/Common/UserData.h"
#include "UD.h"
#include "WXSqlite.h"

#include <limits>

namespace {

using kesh::UserData;

// The expected cats, ranks and open missions below are worked out from these small tables: three
// buildings of which two have level rows, three materials, two items and three missions. Changing
// a row here changes numbers in several tests.
class TownSave : public TownFixture {
protected:
    // The base fixture goes first, since the lists are written through it, and the singleton is
    // fetched last, once the tables are in place.
    void SetUp() override
    {
        TownFixture::SetUp();
        // A rank is reached by having at least its number of cats: 2 or 3 cats give rank 1, and
        // from 4 on it is rank 2.
        writeList("rank.plist",
            { { { "number", integer(2) }, { "rank", integer(1) } },
                { { "number", integer(4) }, { "rank", integer(2) } } });
        writeList(
            "building_all.plist", { { { "id", integer(1) } }, { { "id", integer(2) } }, { { "id", integer(3) } } });
        std::vector<Row> levels;
        // Each level adds as many cats as its own number, and the levels add up: a building at
        // level 2 brings 1 + 2 = 3 cats, not 2.
        for (int level = 1; level <= 3; ++level)
            levels.push_back({ { "level", integer(level) }, { "plus_cat_number", integer(level) } });
        writeList("building1.plist", levels);
        writeList("building2.plist", levels);
        writeList(
            "materials.plist", { { { "id", text("m_1") } }, { { "id", text("m_2") } }, { { "id", text("m_3") } } });
        writeList("items.plist", { { { "id", text("i_1") } }, { { "id", text("i_2") } } });
        // A 0 in a need column means no condition. Mission 1 is open from the start, mission 2
        // waits for mission 1 to be cleared, and mission 3 waits for rank 2.
        writeList("missions.plist",
            {
                { { "id", integer(1) }, { "need_rank", integer(0) }, { "need_clear_mission", integer(0) } },
                { { "id", integer(2) }, { "need_rank", integer(0) }, { "need_clear_mission", integer(1) } },
                { { "id", integer(3) }, { "need_rank", integer(2) }, { "need_clear_mission", integer(0) } },
            });
        save = UserData::getInstance();
    }
    // Reads the balance from the database row, not from the settings copy under the key "coin", so
    // a test can tell the two apart. The first row is indexed without a check, so the row with id
    // 1 must exist.
    static int coins() { return WXSqlite::getInstance()->selectData("coin", "user_parameter", "id = 1")[0]["coin"]; }

    // Points at the singleton, which the fixture neither owns nor deletes; it is fetched again for
    // each test.
    UserData* save = nullptr;
};

// The order of the last three checks matters: reading the level of a building that has none stores
// the default 1, so the raw key has to be read as empty before that call.
TEST_F(TownSave, AFreshTownHasItsWoodAndNothingElse)
{
    EXPECT_FALSE(save->didInitData());
    save->initData();
    EXPECT_TRUE(save->didInitData());
    EXPECT_EQ(save->getWood(), 100);
    EXPECT_TRUE(save->getAllBoughtBuildings().empty());
    EXPECT_EQ(save->getCatNumber(), 0);
    EXPECT_EQ(save->getRank(), 0) << "fewer cats than every rank asks";
    EXPECT_EQ(save->getTimeForBuilding(1), 0);
    EXPECT_TRUE(save->didMissionClear(0)) << "no mission is always cleared";
    EXPECT_EQ(UD::loadString("building_1_level"), "") << "nothing written yet";
    EXPECT_EQ(save->getLevelForBuilding(1), 1);
    EXPECT_EQ(UD::loadInt("building_1_level"), 1) << "a level never set reads as 1 and is written back";
}

// Values go in through UserData and are read back by raw key. A round trip through the class alone
// would still pass after a key was renamed, while towns already saved under the old key would lose
// that value.
TEST_F(TownSave, KeysAreTheTownsOwn)
{
    // Buying stamps the building with the current time, so the clock is fixed to make
    // building_2_time a known number.
    engine::setClock([] { return std::time_t(1700000123); });
    save->setBoughtBuilding(2);
    save->setNumberForMaterial("m_3", 4);
    save->setNumberForItem("i_2", 1);
    save->setItemMade("i_2");
    save->setMissionClear(5);
    save->setMissionDiscover(6);
    save->setMissionChecked(7);
    save->setHelpShowed("2_1");
    save->setShowedReviewPopTimes(-1);
    save->setTimeForBuilding(3, 42);
    // Some keys here come as side effects: buying building 2 also writes its level 1 and its time,
    // and a material number above 0 also writes the got flag.
    const std::pair<const char*, std::string> keys[] = {
        { "building_2_bought", "true" },
        { "building_2_level", "1" },
        { "building_2_time", "1700000123" },
        { "material_m_3_number", "4" },
        { "got_material_m_3", "true" },
        { "item_i_2_number", "1" },
        { "made_item_i_2", "true" },
        { "mission_5_clear", "true" },
        { "mission_6_discover", "true" },
        { "mission_7_check", "true" },
        { "help_2_1", "true" },
        { "review", "-1" },
        { "building_3_time", "42" },
    };
    // Numbers and flags are both compared as stored text, so a flag has to be the word "true" and
    // not 1.
    for (const auto& [key, value] : keys)
        EXPECT_EQ(UD::loadString(key), value) << key;
    // Setting the time of building 3 must not touch the stamp that building 2 got when it was
    // bought.
    EXPECT_EQ(save->getTimeForBuilding(2), 1700000123);
}

// The three writes go 0, 2, 0. The first must not raise the flag, the second raises it, and the
// third shows that using the material up does not take the flag back.
TEST_F(TownSave, TheGotFlagComesWithTheFirstOneAndStays)
{
    save->setNumberForMaterial("m_1", 0);
    EXPECT_FALSE(save->hasMaterialBeenGot("m_1"));
    save->setNumberForMaterial("m_1", 2);
    EXPECT_TRUE(save->hasMaterialBeenGot("m_1"));
    save->setNumberForMaterial("m_1", 0);
    EXPECT_TRUE(save->hasMaterialBeenGot("m_1"));
}

// The same call is made twice on purpose: the first leaves the building unchecked and only the
// second turns the answer to true.
TEST_F(TownSave, TheShopRowCountsAsSeenTheSecondTime)
{
    save->setBuildingChecked(1);
    EXPECT_FALSE(save->didBuildingCheck(1));
    save->setBuildingChecked(1);
    EXPECT_TRUE(save->didBuildingCheck(1));
}

// Three ways of not owning something are covered: m_1 has no stored number, i_1 is stored as 0 and
// m_3 as -1. A filter that tests only for a missing key or only for 0 would let one of them
// through.
TEST_F(TownSave, OwnedListsLeaveOutWhatIsNotThere)
{
    save->setNumberForMaterial("m_2", 3);
    save->setNumberForMaterial("m_3", -1);
    save->setNumberForItem("i_1", 0);
    save->setNumberForItem("i_2", 2);
    auto materials = save->getMaterials();
    ASSERT_EQ(materials.size(), 1u);
    // An entry is a list with the id at index 0 and the number at index 1.
    EXPECT_EQ(materials[0].asValueVector()[0].asString(), "m_2");
    EXPECT_EQ(materials[0].asValueVector()[1].asInt(), 3);
    auto items = save->getItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].asValueVector()[0].asString(), "i_2");
}

// setCoin takes the wanted total but changes the database by a difference. From the start the
// balance goes +30, then -10 by the outside update, then -5, which leaves start + 15. Writing the
// total straight into the row could undo the outside change.
TEST_F(TownSave, CoinsMoveByTheDifferenceToTheTotal)
{
    int start = coins();
    save->setCoin(start + 30);
    EXPECT_EQ(coins(), start + 30);
    EXPECT_EQ(UD::loadInt("coin"), start + 30);
    // Someone else spent meanwhile: the town's next total still moves by its own difference.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = coin - 10", "id = 1"));
    save->setCoin(save->getCoin() - 5);
    EXPECT_EQ(coins(), start + 15);
    save->setCoin(save->getCoin());
    EXPECT_EQ(coins(), start + 15) << "no difference, no change";
    int progress = WXSqlite::getInstance()->selectData("progress", "mission", "id = 2")[0]["progress"];
    EXPECT_EQ(progress, 30) << "only gains count for the coin mission";
}

// commitCredited takes the coins and an action whose settings writes are kept only if the credit
// is accepted. A refused credit must leave the coins, the material number and the mission progress
// as they were.
TEST_F(TownSave, ACreditLandsWithItsActionAndSaturatesAtTheTopOfTheWallet)
{
    const int top = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int start;
        int amount;
        bool saved;
        int coin;
    };
    // In the second case top - 5 + 30 would pass the largest int, so the balance stops at top,
    // while the mission still counts the full 30. A credit of 0 is accepted and its action is
    // kept; a negative one is refused along with its action.
    const Case cases[] = {
        { "plain", 100, 30, true, 130 },
        { "at the top", top - 5, 30, true, top },
        { "nothing paid", 100, 0, true, 100 },
        { "a negative credit", 100, -30, false, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the database is set here, not the settings copy, which can still hold the total of
        // the case before. That is why the copy is checked below only when an amount was paid.
        ASSERT_TRUE(
            WXSqlite::getInstance()->updateData("user_parameter", "coin = " + std::to_string(c.start), "id = 1"));
        // The progress is cleared so that each case counts its own coins and not the sum of the
        // earlier ones.
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("mission", "progress = 0", "id = 2"));
        // The action writes 1 over this 2, so the number read afterwards tells whether the
        // action's write was kept or dropped.
        UD::saveInt("material_m_1_number", 2);
        const bool saved = save->commitCredited(c.amount, [this] { save->setNumberForMaterial("m_1", 1); });
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(UD::loadInt("material_m_1_number"), c.saved ? 1 : 2);
        EXPECT_EQ(coins(), c.coin);
        int progress = WXSqlite::getInstance()->selectData("progress", "mission", "id = 2")[0]["progress"];
        EXPECT_EQ(progress, c.saved ? c.amount : 0) << "coins earned count for the coin mission";
        if (c.saved) {
            if (c.amount != 0) {
                EXPECT_EQ(UD::loadInt("coin"), c.coin) << "the settings copy follows the database";
            }
            // A later start finds the receipt and pays nothing again.
            save->settlePendingCharge();
            EXPECT_EQ(coins(), c.coin);
        }
    }
}

// A mission's reward pays coins and diamonds and marks the mission in one landing: when the
// database write is cut short after the settings flush, the next start pays both, once.
TEST_F(TownSave, ARewardCutShortIsPaidWholeAtTheNextStartOnce)
{
    // Known balances for the sums below: 100 + 1 + 40 = 141 coins and 10 + 5 = 15 diamonds.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = 100, diamond = 10", "id = 1"));
    auto diamonds = [] { return WXSqlite::getInstance()->selectData("diamond", "user_parameter", "id = 1")[0]["diamond"]; };
    ASSERT_FALSE(save->didMissionClear(1));
    // An earlier credit made the receipt's table.
    ASSERT_TRUE(save->commitCredited(1, [] {}));
    ASSERT_EQ(coins(), 101);
    testsupport::refuseWrites(writable() + "data.sqlite", "town_charge", "UPDATE");
    // The result is true although neither balance has moved: the mark is already in the settings,
    // and the 40 coins and 5 diamonds stay owed until settlePendingCharge pays them.
    EXPECT_TRUE(save->commitCredited(40, [this] { save->setMissionClear(1); }, 5));
    EXPECT_TRUE(save->didMissionClear(1)) << "the mark is in the settings flush";
    EXPECT_EQ(coins(), 101);
    EXPECT_EQ(diamonds(), 10) << "nothing landed while the receipt was refused";
    // The last argument, false, lifts the refusal again, so the pending payment can now go
    // through.
    testsupport::refuseWrites(writable() + "data.sqlite", "town_charge", "UPDATE", false);
    // The first pass pays what is owed and the second must find nothing left to pay. A second
    // payment would show as 181 coins and 20 diamonds.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        save->settlePendingCharge();
        EXPECT_EQ(coins(), 141);
        EXPECT_EQ(diamonds(), 15);
    }
}

// The steps build on each other: 3 cats reach rank 1 but not rank 2, and the single cat of
// building 2 makes it 4, which brings rank 2 and with it mission 3.
TEST_F(TownSave, CatsRankAndOpenMissionsFollowTheBuildings)
{
    EXPECT_EQ(save->getMissions().size(), 1u) << "mission 1 only: 2 waits for it, 3 for rank 2";
    save->setBoughtBuilding(1);
    save->setLevelForBuilding(1, 2);
    EXPECT_EQ(save->getCatNumber(), 3) << "levels 1 and 2";
    EXPECT_EQ(save->getRank(), 1);
    save->setBoughtBuilding(2);
    EXPECT_EQ(save->getCatNumber(), 4);
    EXPECT_EQ(save->getRank(), 2);
    save->setMissionClear(1);
    // Mission 1 leaves the list once it is cleared, which also opens mission 2. The two left are
    // expected in the order of the table.
    auto open = save->getMissions();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].asValueMap().at("id").asInt(), 2);
    EXPECT_EQ(open[1].asValueMap().at("id").asInt(), 3);
}

} // namespace
