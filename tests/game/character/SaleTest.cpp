// The sale screen reached from the formation screen's footer menu: only characters outside the
// party are listed, picks toggle, and a sale deletes exactly the picked rows for their coins.
#include "game/character/FormationScenario.h"

#include "character/SaleLayer.h"

#include <climits>

namespace {

// Drives sales by taps and reads the outcome from the database, the labels and the played effects.
// The path is openSale(), which goes through the formation screen's menu, then pick() on grid
// cells, then the footer's sell button. Cells are looked up by owned id at each use, because a
// completed sale rebuilds the list. A sale touches user_character, user_parameter and mission, and
// FailingSale checks that they change together or not at all.
constexpr const char* kSale = "MainSub[0]/formationLayer/menu/saleLayer";

class Sale : public FormationScenario {
protected:
    // Character 1 sells for 40, 100 and 250 coins at levels 1 to 3.
    void seedMore(const std::string&) override
    {
        writeCsv("chara/chara_1", {"1,0,0,0,50,40,100,20,15,1.50", "2,0,0,0,100,100,112,24,18,1.51",
                                   "3,0,0,0,150,250,124,28,21,1.52"});
        // mMember is in deck 1 and must not be offered. mKept equals mCheap in kind and level but
        // is not picked, so its survival shows that a sale goes by the owned id.
        mMember = addCharacter(1, 3, 1, 1);
        mCheap = addCharacter(1, 1, 0, 0);
        mMiddle = addCharacter(1, 2, 0, 0);
        mDear = addCharacter(1, 3, 0, 0);
        mKept = addCharacter(1, 1, 0, 0);
        setWallet(1000, 0);
        UD::saveInt("TutorialIDType2", 8);
    }
    void openSale()
    {
        openFormation();
        ASSERT_TRUE(tap(std::string(kFormation) + "/menu/footer/saleButton"));
    }
    std::string grid() const { return std::string(kSale) + "/SalelistView"; }
    // Null when there is no cell, for checks of absence. cell() records a failure instead and
    // falls back to the grid's path, so its callers still get a path.
    engine::Node* cellNode(int userCharaId) const { return gridCell(grid(), userCharaId); }
    std::string cell(int userCharaId) const
    {
        engine::Node* found = cellNode(userCharaId);
        EXPECT_NE(found, nullptr) << "no cell for " << userCharaId;
        return found ? engine::NodePath::pathOf(getRunningScene(), found) : grid();
    }
    void pick(int userCharaId) { ASSERT_TRUE(tap(cell(userCharaId))); }
    std::string bar(const std::string& child = "") const
    {
        return std::string(kSale) + "/infoBar" + (child.empty() ? "" : "/" + child);
    }
    static int owned(int userCharaId)
    {
        return static_cast<int>(
            WXSqlite::getInstance()->selectData("id", "user_character", "id = " + std::to_string(userCharaId)).size());
    }
    int mMember = 0, mCheap = 0, mMiddle = 0, mDear = 0, mKept = 0;
};

TEST_F(Sale, ListsOnlyCharactersOutsideTheParty)
{
    openSale();
    EXPECT_EQ(cellNode(mMember), nullptr);
    auto* list = dynamic_cast<engine::ui::ListView*>(find(grid()));
    // List items are rows of the grid, so four cells make one item.
    EXPECT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(labelText(cell(mDear) + "/price"), Common::getInstance()->formatText(84, {std::string("250")}));
    EXPECT_FALSE(find(bar())->isVisible());
}

TEST_F(Sale, SellsExactlyThePickedRowsForTheirSum)
{
    openSale();
    for (int id : {mCheap, mMiddle, mDear})
        pick(id);
    EXPECT_TRUE(find(bar())->isVisible());
    EXPECT_EQ(labelText(bar("infoBarText")), Common::getInstance()->formatText(85, {3}));
    // The sum of the three levels' prices: 40 + 100 + 250 = 390.
    EXPECT_EQ(labelText(bar("infoBarCoinText")), "390");
    shot("info-bar");

    // Reading the effects also clears them, which drops what the picks played; the exact
    // comparison after the sale would otherwise include it.
    effects();
    ASSERT_TRUE(tap(std::string(kSale) + "/footer/sellButton"));
    EXPECT_EQ(effects(), std::vector<std::string>{"se_coingetfin"});
    EXPECT_EQ(wallet("coin"), 1390);
    // The mission advances by the coins received, not by the three characters sold.
    EXPECT_EQ(value("progress", "mission", "id = 2"), 390);
    for (int id : {mCheap, mMiddle, mDear})
        EXPECT_EQ(owned(id), 0) << id;
    EXPECT_EQ(owned(mKept), 1);
    EXPECT_EQ(owned(mMember), 1);
    // The list is built anew without them, nothing picked; the screen's own header follows.
    EXPECT_EQ(cellNode(mDear), nullptr);
    EXPECT_FALSE(find(cell(mKept) + "/marker")->isVisible());
    EXPECT_FALSE(find(bar())->isVisible());
    EXPECT_EQ(labelText(std::string(kSale) + "/headerBG/coinBG/coin"), "1390");
}

TEST_F(Sale, APickTappedTwiceIsDroppedAndSellingNothingDoesNothing)
{
    openSale();
    pick(mDear);
    EXPECT_TRUE(find(cell(mDear) + "/marker")->isVisible());
    pick(mDear);
    EXPECT_FALSE(find(cell(mDear) + "/marker")->isVisible());
    EXPECT_FALSE(find(bar())->isVisible());
    effects();
    // The tap must succeed even with nothing picked: the button stays pressable, and the press
    // ends without an effect or a change of coins.
    ASSERT_TRUE(tap(std::string(kSale) + "/footer/sellButton"));
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(wallet("coin"), 1000);
    EXPECT_EQ(owned(mDear), 1);
}

TEST_F(Sale, ASaleAtTheFullWalletStopsAtTheMaximum)
{
    // The picks are worth 40 + 250 = 290, which is 190 more than the room left below INT_MAX. A
    // plain int sum would overflow, so the coins must stop at 2147483647 while both characters
    // still go.
    setWallet(INT_MAX - 100, 0);
    openSale();
    for (int id : {mCheap, mDear})
        pick(id);
    ASSERT_TRUE(tap(std::string(kSale) + "/footer/sellButton"));
    EXPECT_EQ(owned(mCheap), 0);
    EXPECT_EQ(owned(mDear), 0);
    EXPECT_EQ(wallet("coin"), INT_MAX);
    // Held in the row itself, not only where it is read.
    EXPECT_EQ(WXSqlite::getInstance()->selectData("coin", "user_parameter", "id = 1 AND coin = 2147483647").size(), 1u);
    EXPECT_EQ(labelText(std::string(kSale) + "/headerBG/coinBG/coin"), std::to_string(INT_MAX));
}

// A statement of the sale made to fail, or a picked character joining the party meanwhile: every
// row and the coins stay as they were.
class FailingSale : public Sale, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingSale, LeavesRowsAndCoinsAsTheyWere)
{
    openSale();
    pick(mCheap);
    pick(mDear);
    // Runs after the picks, so the open screen holds choices made before the database changed.
    // RAISE(ABORT) undoes just the statement that fired the trigger; changes made earlier in the
    // sale come back only if its whole transaction is rolled back.
    ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction("user_character", {std::string(GetParam())}));
    ASSERT_TRUE(tap(std::string(kSale) + "/footer/sellButton"));
    // When mDear has joined the party, mCheap alone could still be sold, but one unfit pick must
    // stop the whole sale.
    EXPECT_EQ(owned(mCheap), 1);
    EXPECT_EQ(owned(mDear), 1);
    EXPECT_EQ(wallet("coin"), 1000);
    EXPECT_EQ(value("progress", "mission", "id = 2"), 0);
    EXPECT_EQ(labelText(std::string(kSale) + "/headerBG/coinBG/coin"), "1000");
}

// The last case moves mDear alone, since mMember is also level 3 but already in deck 1. Names use
// the index because a test name cannot hold the spaces and quotes of a statement.
INSTANTIATE_TEST_SUITE_P(Statements, FailingSale,
    ::testing::Values("CREATE TRIGGER fail BEFORE DELETE ON user_character BEGIN SELECT RAISE(ABORT, 'refused'); END",
                      "CREATE TRIGGER fail BEFORE UPDATE OF coin ON user_parameter BEGIN SELECT RAISE(ABORT, 'refused'); END",
                      "CREATE TRIGGER fail BEFORE UPDATE ON mission BEGIN SELECT RAISE(ABORT, 'refused'); END",
                      // the level-3 pick joins the party
                      "UPDATE user_character SET deck_number = 2 WHERE level = 3 AND deck_number = 0"),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
