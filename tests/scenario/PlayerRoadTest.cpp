// A new player's road over the real program: a fresh install against the dev server, the
// tutorial, stage 1 won by auto play with the first party, a gacha draw, the sale of the drawn
// character, a level-up, a swap, a diamond pack bought, an evolution with materials bought for
// it, an arena battle, a building bought in the town and harvested, a mission claimed, and a
// restart of the program itself on the next server day with its login bonus. After each step
// every currency is checked against what the step must cost or pay. Each step keeps a
// screenshot; together they make the road's contact sheet.
#include "NewPlayerScenario.h"

#include "window/ChildProcess.h"

#include "Town/BuildingSprite.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/MainTableViewCell.h"
#include "Town/MapLayer.h"
#include "Town/ShopTownLayer.h"
#include "Town/TownScene.h"
#include "UD.h"
#include "home/EventLayer.h"

#include "engine/ui/TableView.h"

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The three currencies as read at one moment. A step takes one before it acts, builds the expected
// one by adding or subtracting what the step should move, and compares the two. A currency that
// should stay still is therefore checked along with the one that moves.
struct Purse {
    int coin;
    int diamond;
    int crystal;
};

// GoogleTest prints a failed comparison through this operator. It has to stand in the namespace of
// Purse to be found by argument-dependent lookup; without it the report would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Purse& p)
{
    return os << "coin " << p.coin << ", diamond " << p.diamond << ", crystal " << p.crystal;
}

// EXPECT_EQ compares purses through this, so one wrong currency fails a step even when the other
// two are right.
bool operator==(const Purse& a, const Purse& b)
{
    return a.coin == b.coin && a.diamond == b.diamond && a.crystal == b.crystal;
}

// Columns of the per-character level tables.
constexpr int kLevelUpCoinColumn = 4;
// Read from row level - 1 of "chara/chara_<chara_id>", as is the level-up price: a level 3
// character sells for what stands in row 2, column 5.
constexpr int kSellCoinColumn = 5;
// Common root of the formation's footer buttons and of the sale and level-up layers, which open
// beneath it.
const std::string kMenu = "MainSub[0]/formationLayer/menu";
// Columns of "shop_kakin", and the desktop store's answer for a bought pack.
constexpr int kPackDiamondColumn = 1;
constexpr int kPackCrystalColumn = 5;
// Polled after the buy tap, and compared once more after the result popup has closed.
constexpr int kStoreBought = 1;
// The row of "shop_kakin" bought: the first pack whose diamonds pay for the evolution's
// materials after the road's own diamonds.
constexpr int kPack = 3;
// Columns of "chara_master" and "shop_chara".
constexpr int kPhase1MaterialColumn = 15;
// Both material columns are read from row chara_id - 1 of "chara_master": which character kind the
// first evolution uses up, and how many of it.
constexpr int kPhase1MaterialNumberColumn = 16;
// "shop_chara" is not indexed by character. Its rows are searched for the kind in this column, and
// the diamond price is taken from the same row.
constexpr int kSaleCharaColumn = 1;
constexpr int kSalePriceColumn = 2;
const std::string kEvolution = "MainSub[0]/formationLayer/EvolutionLayer[0]";
const std::string kTown = "TownScene[0]/";

// Fixture with the road's lookups and the two things that need cleaning up, the restarted program
// and the next day's server root. Both are members and not locals of the test, so that TearDown
// releases them even when an ASSERT leaves the test early.
class PlayerRoad : public NewPlayerScenario {
protected:
    // Home's formation command: the formation screen with its footer menu.
    bool openFormationFromHome()
    {
        // The gacha's way home is its footer's back button.
        if (!findAll("Gacha").empty())
            tap(pathOf(findAll("Gacha").front()) + "/footer/back");
        // The scene's name and the end of its transition are awaited separately, since the new
        // scene can already be named while the transition still runs.
        if (!waitForScene("Main", 3) || !waitFor([&] { return !engine::Director::getInstance()->isInTransition(); }, 3))
            return false;
        // closeGuide answers true as long as it closed something, so the empty loop ends once no
        // guide is left to cover the buttons.
        while (closeGuide()) {
        }
        engine::Node* change = named("changeButton");
        if (!change || !tap(pathOf(change)))
            return false;
        // A guide can also appear while the formation screen comes in, so each poll closes one
        // before it looks. The sale button stands for the whole footer menu: once it exists and
        // the transition is over, the callers may tap.
        return waitFor(
            [&] {
                closeGuide();
                return !engine::Director::getInstance()->isInTransition() && tryFind(kMenu + "/footer/saleButton");
            },
            3);
    }
    // The path of a character's cell in a grid of character rows, or "".
    std::string gridCellPath(const std::string& gridPath, int userCharaId, const std::string& cell = "chara") const
    {
        // A cast of null gives null, so a grid that is not built yet and a node of another type
        // both end in "". Callers poll on that inside waitFor until the cell appears.
        auto* grid = dynamic_cast<engine::ui::ListView*>(tryFind(gridPath));
        for (engine::ui::Widget* row : grid ? grid->getItems() : std::vector<engine::ui::Widget*> {})
            if (engine::Node* found = row->getChildByName(cell + std::to_string(userCharaId)))
                return pathOf(found);
        return "";
    }

    // Read anew at each call; a step must store the result before it acts if it wants to compare
    // later.
    Purse purse() const { return { coins(), diamonds(), crystals() }; }
    int charaIdOf(int userCharaId) const
    {
        return value("chara_id", "user_character", "id = " + std::to_string(userCharaId));
    }
    // The first node named `name` below `node`, or null.
    static engine::Node* findBelow(engine::Node* node, const std::string& name)
    {
        // Depth first: a child is tested, then its whole subtree, before the next sibling. The
        // starting node itself is not tested, and it must not be null.
        for (engine::Node* child : node->getChildren()) {
            if (child->getName() == name)
                return child;
            if (engine::Node* found = findBelow(child, name))
                return found;
        }
        return nullptr;
    }
    // The strip of the town's screen where nothing is drawn over the map.
    engine::Rect townStrip() const
    {
        // From the footer's upper edge to the header's lower edge, with y growing upwards: a
        // footer ending at 100 and a header starting at 1000 give a strip 900 high from y 100.
        // Bounding boxes are in the parent's coordinates, while the strip is later compared with
        // world points, so the scene has to stand unshifted and unscaled.
        const float bottom = find(kTown + "Footer")->getBoundingBox().getMaxY();
        const float top = find(kTown + "Header")->getBoundingBox().getMinY();
        return engine::Rect(0, bottom, 640, top - bottom);
    }
    int table(const std::string& name, int row, int column) const
    {
        // Row and column both count from zero, hence the level - 1 at the callers.
        return Common::getInstance()->cellInt(Common::getInstance()->getCSV(name), row, column);
    }
    int ownedCharacters() const
    {
        return static_cast<int>(WXSqlite::getInstance()->selectData("id", "user_character", "id > 0").size());
    }

    // A setting as the restarted program saved it ("" when it has none).
    std::string savedSetting(const std::string& key) const { return savedSettingIn(writablePath(), key); }

    // A server root like the sample's whose version answer names the next day.
    std::string nextDayRoot()
    {
        // The closing slash is cut off first, so that the new root lies beside the writable
        // directory and not inside it: "run/" becomes "run-nextday/".
        const std::string root = writablePath().substr(0, writablePath().size() - 1) + "-nextday/";
        std::filesystem::create_directories(root);
        // Entries of the sample are linked, not copied. The version file is left out because it is
        // written anew below; writing through a link would change the sample itself.
        for (const auto& entry : std::filesystem::directory_iterator(sampleDir()))
            if (entry.path().filename() != "version.json")
                std::filesystem::create_directory_symlink(entry.path(), root + entry.path().filename().string());
        std::ifstream in(sampleDir() + "/version.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string doc = text.str();
        // The date is located by plain text search: the key, the colon after it, then the two
        // quotes around the value. The value has to be a quoted whole number of seconds. For
        // "date": "1000" the digits between the quotes are read as 1000 and replaced by 87400, one
        // day of 86400 seconds later.
        const std::size_t key = doc.find("\"date\"");
        const std::size_t open = doc.find('"', doc.find(':', key) + 1);
        const std::size_t close = doc.find('"', open + 1);
        const long long day = std::stoll(doc.substr(open + 1, close - open - 1));
        doc.replace(open + 1, close - open - 1, std::to_string(day + 86400));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a server reads it.
        std::ofstream(root + "version.json") << doc;
        // Remembered for TearDown, which removes the directory.
        mNextDayRoot = root;
        return root;
    }

    void TearDown() override
    {
        // The program goes first, because it works in the writable directory and reads from the
        // next day's server; only then may the base fixture clean up.
        mProgram.stop();
        NewPlayerScenario::TearDown();
        if (!mNextDayRoot.empty()) {
            std::error_code ignored;
            // Removing the tree deletes the links and not what they point to, so the sample stays
            // whole. The error code form does not throw on a file system error, which keeps a
            // leftover directory from failing the test.
            std::filesystem::remove_all(mNextDayRoot, ignored);
        }
    }

    // Empty until nextDayRoot has run, which tells TearDown that there is nothing to remove.
    std::string mNextDayRoot;
    ChildProcess mProgram;
};

// One long test because each step lives on what the earlier ones left: the stage's drops give the
// swap its candidate and the evolution its partner, the pack pays for the materials, and coins
// gained so far pay for the level and the building. Steps cannot be reordered freely. ASSERT
// guards what later steps need to go on, EXPECT a value that may be wrong without stopping the
// road.
TEST_F(PlayerRoad, FromAFreshInstallToTheNextDaysBonusEveryCurrencyAsEachStepSays)
{
    // The tutorial: the campaign pays 10 diamonds and the winning box 20 more, the first launch
    // 100 coins.
    std::filesystem::remove_all(buildDir() + "/test-artefacts/scenario/PlayerRoad."
        + ::testing::UnitTest::GetInstance()->current_test_info()->name()); // pictures of an earlier run
    // An ASSERT that fails inside a helper leaves only the helper. Without the check of
    // HasFatalFailure after such a call the road would go on from a broken state.
    reachOpening();
    if (HasFatalFailure())
        return;
    // Taken between the two halves of the opening, so that only what playOpening pays counts as
    // the tutorial's gain.
    const Purse start = purse();
    playOpening();
    if (HasFatalFailure())
        return;
    constexpr int kBoxTapped = 3;
    const Purse afterTutorial = purse();
    // The box's 20 diamonds are expected only if the tapped box is the one EventLayer names as
    // winning. With another winning box the expectation falls to the campaign's 10.
    EXPECT_EQ(afterTutorial,
        (Purse { start.coin + 100, start.diamond + 10 + (kBoxTapped == EventLayer::WINNING_BOX ? 20 : 0), start.crystal }))
        << "after the tutorial";
    ASSERT_EQ(ownedCharacters(), 4);

    // Stage 1 by auto play with that party: the first-clear bonus in diamonds, every coin the
    // battle gained counted by the coin mission, no continue.
    const int coinMission = value("progress", "mission", "id = 2");
    ASSERT_TRUE(enterNewestStage());
    switchAutoOn();
    if (HasFatalFailure())
        return;
    advance(2);
    shot("04-stage1");
    const StageResult stage = watchStage();
    shot("05-stage1-end");
    EXPECT_FALSE(stage.continueOffered);
    ASSERT_TRUE(stage.won) << dumpTree();
    ASSERT_TRUE(waitForScene("Main", 15)) << dumpTree();
    advance(1.1);
    shot("06-home-after-stage1");
    // Read from the first row of "shop_kakin", so the expected bonus follows the table when the
    // table changes.
    const int bonus = table("shop_kakin", 0, 1);
    const int gained = value("progress", "mission", "id = 2") - coinMission;
    // Without this, a battle that paid nothing and counted nothing would still satisfy the purse
    // check below.
    EXPECT_GT(gained, 0) << "the ordinary waves drop coins";
    const Purse afterStage = purse();
    EXPECT_EQ(afterStage, (Purse { afterTutorial.coin + gained, afterTutorial.diamond + bonus, afterTutorial.crystal }))
        << "after stage 1";

    // A gacha draw of the normal kind costs 10 diamonds and brings one character.
    while (closeGuide()) {
    }
    // The tab is looked up again at each poll, and its existence is tested first, since pathOf
    // needs a node.
    ASSERT_TRUE(waitFor([&] { return named("gachaTab") && isPressable(pathOf(named("gachaTab"))); }, 3)) << dumpTree();
    tap(pathOf(named("gachaTab")));
    ASSERT_TRUE(waitFor([&] { return !findAll("Gacha").empty() && !engine::Director::getInstance()->isInTransition(); },
        3))
        << dumpTree();
    while (closeGuide()) {
    }
    const std::string draw = pathOf(findAll("Gacha").front()) + "/drawButton";
    ASSERT_TRUE(waitFor([&] { return isPressable(draw); }, 3)) << dumpTree();
    shot("07-gacha");
    // Kept for two checks: one more after the draw, and back to this number after the sale.
    const int ownedBeforeDraw = ownedCharacters();
    ASSERT_TRUE(tap(draw));
    ASSERT_TRUE(waitFor([&] { return !findAll("GachaAnimationLayer").empty(); }, 2)) << dumpTree();
    // Checked while the animation has only just opened: price and new character must already be
    // booked by then, not at its end.
    EXPECT_EQ(purse(), (Purse { afterStage.coin, afterStage.diamond - 10, afterStage.crystal })) << "after the draw";
    EXPECT_EQ(ownedCharacters(), ownedBeforeDraw + 1);
    ASSERT_TRUE(presentation::watchToPanel(*this, pathOf(findAll("GachaAnimationLayer").front())));
    shot("08-gacha-draw");
    // Takes the highest id as the drawn character, so it must be read before anything else adds a
    // character.
    const int drawn = WXSqlite::getInstance()->selectMax("id", "user_character");
    presentation::touchScreen(*this);
    ASSERT_TRUE(waitFor([&] { return findAll("GachaAnimationLayer").empty(); }, 3)) << dumpTree();

    // A sale of the drawn character pays its level's sale price.
    ASSERT_TRUE(openFormationFromHome()) << sceneName() << "\n" << dumpTree();
    // Read before the sale, because the row is gone afterwards and the price depends on the
    // character's level.
    const auto drawnRow = WXSqlite::getInstance()->selectData("chara_id, level", "user_character",
        "id = " + std::to_string(drawn));
    ASSERT_EQ(drawnRow.size(), 1u);
    const int salePrice = table("chara/chara_" + std::to_string(drawnRow[0].at("chara_id")),
        drawnRow[0].at("level") - 1, kSellCoinColumn);
    const Purse beforeSale = purse();
    ASSERT_TRUE(tap(kMenu + "/footer/saleButton"));
    ASSERT_TRUE(waitFor([&] { return !gridCellPath(kMenu + "/saleLayer/SalelistView", drawn).empty(); }, 2))
        << dumpTree();
    // A tap on the cell only picks the character; the sale itself is the sell button's.
    ASSERT_TRUE(tap(gridCellPath(kMenu + "/saleLayer/SalelistView", drawn)));
    advance(0.2);
    shot("09-sale");
    ASSERT_TRUE(tap(kMenu + "/saleLayer/footer/sellButton"));
    advance(0.2);
    EXPECT_EQ(purse(), (Purse { beforeSale.coin + salePrice, beforeSale.diamond, beforeSale.crystal })) << "after the sale";
    EXPECT_EQ(ownedCharacters(), ownedBeforeDraw);

    // A level-up of the cheapest member costs its level's price in coins.
    ASSERT_TRUE(tap(kMenu + "/saleLayer/footer/backButton"));
    ASSERT_TRUE(openFormationFromHome()) << sceneName() << "\n" << dumpTree();
    int member = 0, memberPrice = 0, memberLevel = 0;
    // Party members have a deck number above 0. The cheapest next level wins and the first found
    // keeps a tie; a member of 0 means none chosen yet. Prices of 50, 30 and 30 pick the second
    // row.
    for (auto& row : WXSqlite::getInstance()->selectData("id, chara_id, level", "user_character", "deck_number > 0")) {
        const int price = table("chara/chara_" + std::to_string(row["chara_id"]), row["level"] - 1, kLevelUpCoinColumn);
        if (member == 0 || price < memberPrice) {
            member = row["id"];
            memberPrice = price;
            memberLevel = row["level"];
        }
    }
    const Purse beforeLevelUp = purse();
    // A precondition, not a result: with too few coins the step below could not be judged.
    ASSERT_LE(memberPrice, beforeLevelUp.coin) << "the road's coins pay for a level";
    ASSERT_TRUE(tap(kMenu + "/footer/buildupButton"));
    ASSERT_TRUE(waitFor([&] { return !gridCellPath(kMenu + "/buildupLayer/BuilduplistView", member).empty(); }, 2))
        << dumpTree();
    ASSERT_TRUE(tap(gridCellPath(kMenu + "/buildupLayer/BuilduplistView", member)));
    advance(0.2);
    ASSERT_TRUE(tap(kMenu + "/buildupLayer/frameBuildup/levelUpButton"));
    advance(0.2);
    shot("10-level-up");
    EXPECT_EQ(purse(), (Purse { beforeLevelUp.coin - memberPrice, beforeLevelUp.diamond, beforeLevelUp.crystal }))
        << "after the level-up";
    // The level is checked beside the price, so that coins taken without a level gained are
    // noticed.
    EXPECT_EQ(value("level", "user_character", "id = " + std::to_string(member)), memberLevel + 1);
    ASSERT_TRUE(tap(kMenu + "/buildupLayer/footer/backButton"));
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();

    // A swap: the second member leaves the party for a character outside it, in its place;
    // nothing is paid.
    const auto outside = WXSqlite::getInstance()->selectData("id", "user_character", "deck_number = 0");
    ASSERT_FALSE(outside.empty()) << "the stage's drops stand outside the party";
    const int candidate = outside[0].at("id");
    const auto second = WXSqlite::getInstance()->selectData("id", "user_character", "deck_number = 2");
    ASSERT_EQ(second.size(), 1u);
    const int leaving = second[0].at("id");
    const Purse beforeSwap = purse();
    ASSERT_TRUE(openFormationFromHome()) << sceneName() << "\n" << dumpTree();
    // Common path of the members' cells, used again for the evolution. Each cell is named "member"
    // plus the character's row id, not its kind or place in the party.
    const std::string formationList = "MainSub[0]/formationLayer/LayerColor[0]/list/ClippingNode[0]/Node[0]/";
    ASSERT_TRUE(tap(formationList + "member" + std::to_string(leaving) + "/swapButton"));
    // In this grid the cells are called "candidate" plus the id, hence the third argument in place
    // of the default "chara".
    ASSERT_TRUE(waitFor([&] { return !gridCellPath("MainSub[0]/SwapLayer[0]/swaplistView", candidate, "candidate").empty(); }, 2))
        << dumpTree();
    while (closeGuide()) {
    }
    ASSERT_TRUE(tap(gridCellPath("MainSub[0]/SwapLayer[0]/swaplistView", candidate, "candidate")));
    advance(0.2);
    shot("11-swap");
    ASSERT_TRUE(tap("MainSub[0]/SwapLayer[0]/footer/swapButton"));
    ASSERT_TRUE(waitFor([&] { return findAll("SwapLayer").empty(); }, 3)) << dumpTree();
    // Both sides of the exchange are checked: if member 2 leaves for character 7, row 7 must hold
    // deck number 2 and row 2 deck number 0. Checking one side alone would miss a place held twice
    // or left empty.
    EXPECT_EQ(value("deck_number", "user_character", "id = " + std::to_string(candidate)), 2);
    EXPECT_EQ(value("deck_number", "user_character", "id = " + std::to_string(leaving)), 0);
    EXPECT_EQ(purse(), beforeSwap) << "after the swap";
    ASSERT_TRUE(tap("MainSub[0]/formationLayer/LayerColor[0]/footer/backButton"));
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();

    // A diamond pack bought in the shop: its diamonds and its crystal present, once; closing
    // the result popup buys nothing more.
    advance(1.1);
    while (closeGuide()) {
    }
    ASSERT_TRUE(named("othersTab") && tap(pathOf(named("othersTab")))) << dumpTree();
    ASSERT_TRUE(waitFor([&] { return sceneName() == "Others" && !engine::Director::getInstance()->isInTransition(); }, 3))
        << dumpTree();
    engine::Node* diamondShop = named("row0");
    ASSERT_NE(diamondShop, nullptr) << dumpTree();
    // Beside the row's texts, where a finger presses the row.
    const engine::Vec2 rowAt = diamondShop->convertToWorldSpace(
        engine::Vec2(diamondShop->getContentSize().width * 0.9f, diamondShop->getContentSize().height * 0.5f));
    tapAt(rowAt.x, rowAt.y);
    ASSERT_TRUE(waitFor([&] { return !findAll("ShopLayer").empty(); }, 2)) << dumpTree();
    const std::string shop = pathOf(findAll("ShopLayer").front());
    auto* packs = dynamic_cast<engine::ui::ListView*>(tryFind(shop + "/shopLayerListView"));
    ASSERT_NE(packs, nullptr) << dumpTree();
    // The list names its packs from one while the table counts from zero, so the pack in table row
    // 3 is "shopList4".
    engine::Node* pack = packs->getInnerContainer()->getChildByName("shopList" + std::to_string(kPack + 1));
    ASSERT_NE(pack, nullptr) << dumpTree();
    // Diamonds and crystals are read from the same table row whose buy button is tapped, so the
    // expectation follows a changed pack.
    const Common::Table kakin = Common::getInstance()->getCSV("shop_kakin");
    const int packDiamonds = Common::getInstance()->cellInt(kakin, kPack, kPackDiamondColumn);
    const int packCrystals = Common::getInstance()->cellInt(kakin, kPack, kPackCrystalColumn);
    const Purse beforePack = purse();
    shot("12-shop");
    ASSERT_TRUE(tap(pathOf(pack) + "/buyButton"));
    // The desktop store answers on a thread of its own, in real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Sleeping in short steps gives the store's thread real time to answer. After 30 seconds the
    // loop simply ends without failing; the wait for the result popup below then decides.
    while (hosttest::callHost<int>("getPurchaseState", "()I") != kStoreBought && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitFor([&] { return tryFind(shop + "/resManagePopup/close") != nullptr; }, 3)) << dumpTree();
    shot("13-pack-bought");
    // Used twice, before and after the popup closes. A second crediting of the same purchase would
    // show as a difference the second time.
    const Purse bought { beforePack.coin, beforePack.diamond + packDiamonds, beforePack.crystal + packCrystals };
    EXPECT_EQ(purse(), bought) << "after the pack";
    ASSERT_TRUE(tap(shop + "/resManagePopup/close"));
    // A second passes before the next check, so that a crediting set off by the closing has time
    // to show.
    advance(1.0);
    EXPECT_EQ(purse(), bought) << "after closing the result popup";
    EXPECT_EQ(hosttest::callHost<int>("getPurchaseState", "()I"), kStoreBought);
    ASSERT_TRUE(tap(shop + "/LayerColor[0]/footerBG/back"));
    ASSERT_TRUE(waitFor([&] { return findAll("ShopLayer").empty(); }, 2)) << dumpTree();
    ASSERT_TRUE(named("backButton") && tap(pathOf(named("backButton")))) << dumpTree();
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();

    // An evolution of a party member with its outside copy as partner: the materials the
    // screen asks for are bought in the shop its "+" opens, each for its diamonds, and the
    // step costs the price of the partner's skills; partner and materials are used up.
    ASSERT_TRUE(openFormationFromHome()) << sceneName() << "\n" << dumpTree();
    const Common::Table charaMaster = Common::getInstance()->getCSV("chara_master");
    const Common::Table charaSales = Common::getInstance()->getCSV("shop_chara");
    // Searches the shop's rows for a character kind and returns the price of the first match. A
    // result of 0 stands for "not on sale" and makes the search below pass over that material.
    auto salePriceOf = [&](int kind) {
        for (const auto& sale : charaSales)
            if (Common::getInstance()->stoi(sale[kSaleCharaColumn]) == kind)
                return Common::getInstance()->stoi(sale[kSalePriceColumn]);
        return 0;
    };
    // An id of 0 in evolved means that no member fits; the assertion after the loop relies on it.
    int evolved = 0, partner = 0, materialKind = 0, materialsNeeded = 0, materialPrice = 0;
    for (auto& row : WXSqlite::getInstance()->selectData("id, chara_id", "user_character", "deck_number > 0")) {
        // A partner is a character of the same kind outside the party, so that the evolution does
        // not use up a party member.
        const auto copies = WXSqlite::getInstance()->selectData(
            "id", "user_character", "deck_number = 0 and chara_id = " + std::to_string(row["chara_id"]));
        // Character kinds count from one and table rows from zero: kind 12 stands in row 11.
        const auto& kind = charaMaster[static_cast<std::size_t>(row["chara_id"] - 1)];
        const int material = Common::getInstance()->stoi(kind[kPhase1MaterialColumn]);
        // Both conditions are needed, since without a copy there is no partner, and a material
        // that is not on sale could not be bought in this step.
        if (copies.empty() || salePriceOf(material) == 0)
            continue;
        evolved = row["id"];
        partner = copies[0].at("id");
        materialKind = material;
        materialsNeeded = Common::getInstance()->stoi(kind[kPhase1MaterialNumberColumn]);
        materialPrice = salePriceOf(material);
        break;
    }
    ASSERT_NE(evolved, 0) << "a party member with a copy outside the party, its material on sale";
    // Counts the characters of one kind outside the party, which are the ones taken here as
    // available for material.
    auto outsideOf = [](int kind) {
        return static_cast<int>(
            WXSqlite::getInstance()
                ->selectData("id", "user_character", "deck_number = 0 and chara_id = " + std::to_string(kind))
                .size());
    };
    // If the material is of the partner's own kind, the count includes the partner, which cannot
    // serve as both. With 3 needed and 2 outside, one of them the partner, only 1 counts as owned
    // and 2 are bought.
    const int materialsOwned = outsideOf(materialKind) - (materialKind == charaIdOf(partner) ? 1 : 0);
    // Held at zero when enough are owned already; the buying loop then does not run.
    const int materialsToBuy = std::max(0, materialsNeeded - materialsOwned);
    ASSERT_TRUE(tap(formationList + "member" + std::to_string(evolved) + "/evolutionButton")) << dumpTree();
    ASSERT_TRUE(waitFor([&] { return !gridCellPath(kEvolution + "/evolutionListView", partner).empty(); }, 2))
        << dumpTree();
    while (closeGuide()) {
    }
    ASSERT_TRUE(tap(gridCellPath(kEvolution + "/evolutionListView", partner)));
    advance(0.2);
    const std::string evolutionPreview = kEvolution + "/frameAfterEvolution/frameAfterEvolutionLayer";
    EXPECT_EQ(labelText(evolutionPreview + "/materialNeeded"), std::to_string(materialsNeeded));
    shot("14-evolution-partner");
    ASSERT_TRUE(tap(evolutionPreview + "/materialPlus"));
    ASSERT_TRUE(waitFor([&] { return !findAll("ShopLayer").empty(); }, 2)) << dumpTree();
    const std::string materialShop = pathOf(findAll("ShopLayer").front());
    auto* charas = dynamic_cast<engine::ui::ListView*>(tryFind(materialShop + "/shopLayerListView"));
    ASSERT_NE(charas, nullptr) << dumpTree();
    // This shop's rows are looked up by character kind, unlike the diamond packs, which go by
    // their place in the table.
    engine::Node* materialRow = charas->getInnerContainer()->getChildByName("shopList" + std::to_string(materialKind));
    ASSERT_NE(materialRow, nullptr) << dumpTree();
    // Each tap buys one, and the purse is compared after each, so a wrong price is reported with
    // the number of the purchase it happened at.
    for (int bought = 1; bought <= materialsToBuy; ++bought) {
        const Purse beforeMaterial = purse();
        ASSERT_TRUE(tap(pathOf(materialRow) + "/buyButton"));
        advance(0.2);
        EXPECT_EQ(
            purse(), (Purse { beforeMaterial.coin, beforeMaterial.diamond - materialPrice, beforeMaterial.crystal }))
            << "after material " << bought;
    }
    shot("15-evolution-materials");
    ASSERT_TRUE(tap(materialShop + "/LayerColor[0]/footerBG/back"));
    ASSERT_TRUE(waitFor([&] { return findAll("ShopLayer").empty(); }, 2)) << dumpTree();
    // The purchases happened in a layer above this screen, so its own label must have been
    // refreshed, not just the stored amount.
    EXPECT_EQ(labelText(kEvolution + "/headerBG/diamondBG/diamond"), std::to_string(diamonds()))
        << "the screen shows the diamonds left after the shop";
    // Counted before the evolution, because the partner no longer exists afterwards.
    const int skills = static_cast<int>(
        WXSqlite::getInstance()
            ->selectData("skill_id", "character_skill", "user_character_id = " + std::to_string(partner))
            .size());
    // Each row holds a least number of skills and a price; the last row whose number is reached
    // wins, so the rows have to stand in rising order. With rows (1, 5) and (3, 10), four skills
    // cost 10 and two cost 5. If no row is reached the price stays 0.
    int evolutionPrice = 0;
    for (const auto& row : Common::getInstance()->getCSV("gousei_gewel"))
        if (skills >= Common::getInstance()->stoi(row[0]))
            evolutionPrice = Common::getInstance()->stoi(row[1]);
    EXPECT_EQ(labelText(kEvolution + "/footerBG/evolutionButton/priceText"), std::to_string(evolutionPrice));
    const int ownedBeforeEvolution = ownedCharacters();
    const Purse beforeEvolution = purse();
    ASSERT_TRUE(tap(kEvolution + "/footerBG/evolutionButton"));
    advance(0.5);
    EXPECT_EQ(
        purse(), (Purse { beforeEvolution.coin, beforeEvolution.diamond - evolutionPrice, beforeEvolution.crystal }))
        << "after the evolution";
    EXPECT_EQ(value("count", "character_evolution", "user_character_id = " + std::to_string(evolved)), 1);
    // The evolved member stays, so the loss is the partner plus the materials: with 2 materials
    // needed, three characters fewer.
    EXPECT_EQ(ownedCharacters(), ownedBeforeEvolution - 1 - materialsNeeded) << "the partner and the materials";
    // A lookup without a matching row answers -1, which here proves that the partner was deleted.
    EXPECT_EQ(value("id", "user_character", "id = " + std::to_string(partner)), -1);
    // Also keeps the front() below from being taken of an empty list.
    ASSERT_FALSE(findAll("CharaMoreDetailLayer").empty()) << dumpTree();
    advance(1.0);
    shot("16-evolved");
    // Searched only below the detail sheet, since other layers on the screen have back buttons of
    // the same name.
    engine::Node* sheetBack = findBelow(findAll("CharaMoreDetailLayer").front(), "backButton");
    ASSERT_TRUE(sheetBack && tap(pathOf(sheetBack))) << dumpTree();
    advance(0.2);
    // The layers are left from the top down: first the sheet, then the evolution layer, then the
    // formation screen, and each wait confirms a layer gone before the next button is tapped.
    ASSERT_TRUE(tap(kEvolution + "/footerBG/backButton")) << dumpTree();
    ASSERT_TRUE(waitFor([&] { return tryFind(kEvolution) == nullptr; }, 2)) << dumpTree();
    ASSERT_TRUE(tap("MainSub[0]/formationLayer/LayerColor[0]/footer/backButton")) << dumpTree();
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();

    // An arena battle, fought by auto play, costs one ticket; whatever it ends in, the coins
    // follow what the coin mission counted and no diamond goes.
    advance(1.1);
    while (closeGuide()) {
    }
    ASSERT_TRUE(tap("Main[0]/arenaButton"));
    const std::string arenaBattle = "Arena[0]/battleButtonsLayer/normalBattleButton";
    ASSERT_TRUE(waitFor(
        [&] {
            // Guides are closed within the poll, because one that opens after the scene change
            // would keep the battle button from being pressable.
            closeGuide();
            return sceneName() == "Arena" && !engine::Director::getInstance()->isInTransition() && isPressable(arenaBattle);
        },
        10))
        << dumpTree();
    shot("17-arena");
    const Purse beforeArena = purse();
    // The arena's tickets are kept in the "stamina" column.
    const int tickets = value("stamina", "user_parameter");
    const int arenaCoins = value("progress", "mission", "id = 2");
    ASSERT_TRUE(tap(arenaBattle));
    ASSERT_TRUE(waitForScene("Fight", 3)) << dumpTree();
    EXPECT_EQ(value("stamina", "user_parameter"), tickets - 1) << "one ticket";
    // Auto play is not switched on again here. The battle relies on the setting stored since stage
    // 1, so this is checked before watching a fight that nobody would play otherwise.
    ASSERT_TRUE(UD::loadBool("PuzzleAutoMode"));
    const StageResult arena = watchStage();
    // Winning is not required: an ended battle and an offered continue both count, as the outcome
    // is not fixed.
    ASSERT_TRUE(arena.ended || arena.continueOffered) << dumpTree();
    shot("18-arena-end");
    // The offer is looked for on the screen as well, in case it stands there without being noted
    // in the result. It is declined, because the purse check below expects no diamonds to be
    // spent.
    if (arena.continueOffered || tryFind("Fight[0]/#" + std::to_string(Fight::TAG_CONTINUE))) {
        ASSERT_TRUE(tap("Fight[0]/#" + std::to_string(Fight::TAG_CONTINUE) + "/frame/no"));
    }
    ASSERT_TRUE(waitFor([&] { return sceneName() == "Arena" && !engine::Director::getInstance()->isInTransition(); }, 15))
        << dumpTree();
    // The expected coins use the mission's progress after the battle less the progress before it,
    // so the check holds for a victory and a defeat alike.
    EXPECT_EQ(purse(),
        (Purse { beforeArena.coin + value("progress", "mission", "id = 2") - arenaCoins, beforeArena.diamond,
            beforeArena.crystal }))
        << "after the arena battle";
    ASSERT_TRUE(tap("Arena[0]/footerBG/backButton"));
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();
    // A building bought in the town's shop costs its price in coins; harvested once its cycle
    // has run, it pays its coins (counted by the coin mission) and its wood.
    advance(1.1);
    while (closeGuide()) {
    }
    ASSERT_TRUE(waitFor([&] { return named("townTab") && isPressable(pathOf(named("townTab"))); }, 3)) << dumpTree();
    tap(pathOf(named("townTab")));
    ASSERT_TRUE(waitFor(
        [&] { return !findAll("TownScene").empty() && !engine::Director::getInstance()->isInTransition(); }, 10))
        << dumpTree();
    advance(0.5);
    shot("19-town");
    // The first help page goes with the shop's opening.
    ASSERT_TRUE(tap(kTown + "Footer/ShopButton"));
    advance(0.1);
    ASSERT_FALSE(findAll("ShopTownLayer").empty()) << dumpTree();
    auto* townShop = dynamic_cast<ShopTownLayer*>(findAll("ShopTownLayer").front());
    const std::string townShopPath = pathOf(townShop);
    // The help is handled only if it is there, so the step also works when the shop opens without
    // it.
    if (tryFind(townShopPath + "/HelpTownLayer[0]")) {
        tapAt(320, 568); // the help turns its page at a touch anywhere
        ASSERT_TRUE(tap(townShopPath + "/HelpTownLayer[0]/Node[0]/CloseButton")) << dumpTree();
        advance(0.1);
    }
    // The cheapest building on sale that charges coins, the shortest cycle among equals.
    auto* gameData = kesh::GameData::getInstance();
    // A site of 0 means nothing chosen yet. The row is kept beside the id because the list's
    // buttons are recognised by row and not by building.
    int site = 0, sitePrice = 0, siteCycle = 0;
    long siteRow = -1;
    // A reference into the shop layer, so it may be used only while the shop is open.
    const auto& offered = townShop->getRows();
    for (std::size_t row = 0; row < offered.size(); ++row) {
        const int id = kesh::Row::getInt(offered[row].asValueMap(), "id");
        const auto level = gameData->getBuildingInfo(id, 1);
        const int price = kesh::Row::getInt(level, "price");
        const int cycle = kesh::Row::getInt(level, "collecting_second");
        // Buildings with a price of 0 are passed over, since buying one would not test the coins.
        // Of (300 coins, 60 s), (200, 90 s) and (200, 30 s) the last is taken: cheaper than the
        // first, quicker than the second. The short cycle keeps the wait for the harvest short.
        if (price > 0 && (site == 0 || price < sitePrice || (price == sitePrice && cycle < siteCycle))) {
            site = id;
            sitePrice = price;
            siteCycle = cycle;
            siteRow = static_cast<long>(row);
        }
    }
    ASSERT_NE(site, 0) << dumpTree();
    const Purse beforeBuilding = purse();
    ASSERT_LE(sitePrice, beforeBuilding.coin) << "the road's coins pay for a building";
    // The list is scrolled by drag until the building's row and its button are in reach.
    std::string buyPath;
    ASSERT_TRUE(waitFor(
        [&] {
            // A table view keeps cells only for the rows in view, so an index without a cell gives
            // null and is passed over. The button's tag tells which row a cell shows; the index is
            // not relied on for that, and the loop runs one past the number of rows.
            for (long index = 0; index <= static_cast<long>(offered.size()); ++index) {
                auto* cell = dynamic_cast<MainTableViewCell*>(townShop->getTableView()->cellAtIndex(index));
                if (cell && cell->getActionButtion() && cell->getActionButtion()->getTag() == siteRow
                    && isPressable(pathOf(cell->getActionButtion()))) {
                    buyPath = pathOf(cell->getActionButtion());
                    return true;
                }
            }
            // An upward drag of 260 units brings lower rows into view. Each poll that finds no
            // button scrolls once and leaves the next try to waitFor.
            drag(320, 300, 320, 560, 0.3);
            return false;
        },
        10))
        << "building " << site << " never came in reach\n"
        << dumpTree();
    ASSERT_TRUE(tap(buyPath));
    advance(0.1);
    shot("20-building-bought");
    EXPECT_EQ(purse(), (Purse { beforeBuilding.coin - sitePrice, beforeBuilding.diamond, beforeBuilding.crystal }))
        << "after building " << site << " was bought";
    // The purchase must also be saved under the building's own key, not only be paid for.
    EXPECT_TRUE(UD::loadBool(("building_" + std::to_string(site) + "_bought").c_str()));
    ASSERT_TRUE(tap(townShopPath + "/Content/CloseMenu/CloseButton"));
    advance(0.2);
    ASSERT_TRUE(findAll("ShopTownLayer").empty()) << dumpTree();
    auto* town = dynamic_cast<TownScene*>(findAll("TownScene").front());
    ASSERT_NE(town, nullptr);
    BuildingSprite* siteSprite = town->getMapLayer()->getBuilding(site);
    ASSERT_NE(siteSprite, nullptr) << dumpTree();

    // Runs the whole cycle with 1.5 seconds to spare, so the check does not fall on the very
    // moment at which the building becomes ready.
    advance(siteCycle + 1.5);
    ASSERT_TRUE(siteSprite->isCollectable()) << "after its cycle of " << siteCycle << " s";
    // The building is dragged into the strip between header and footer; a building is a
    // picture on the map, no button, so the harvest is a touch at its middle.
    const engine::Rect strip = townStrip();
    // Worked out anew at each call, since every drag moves the map and the building with it.
    auto middle = [&] {
        const auto& size = siteSprite->getContentSize();
        return siteSprite->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    };
    // At most 20 strokes, so a map that cannot scroll far enough ends the loop and fails at the
    // assertion below instead of dragging for ever.
    for (int stroke = 0; stroke < 20 && !strip.containsPoint(middle()); ++stroke) {
        const engine::Vec2 at = middle();
        const engine::Vec2 goal(320, strip.getMidY());
        // A stroke moves at most 300 units each way and is centred on the strip, which keeps the
        // finger on the screen. For a building at x 900 the distance to 320 is -580, cut to -300,
        // so the finger goes from 470 to 170 and the next stroke covers the rest.
        const float dx = std::max(-300.f, std::min(300.f, goal.x - at.x));
        const float dy = std::max(-300.f, std::min(300.f, goal.y - at.y));
        drag(320 - dx / 2, strip.getMidY() - dy / 2, 320 + dx / 2, strip.getMidY() + dy / 2, 0.3);
        advance(0.1);
    }
    // Outside the strip the touch could land on the header or footer instead of the building.
    ASSERT_TRUE(strip.containsPoint(middle())) << "building " << site << " never came into sight";
    shot("21-building-ready");
    const auto harvest = gameData->getBuildingInfo(site, 1);
    const int harvestCoins = kesh::Row::getInt(harvest, "collecting_coin");
    // Wood is a stored setting and no part of the purse, so it is compared on its own.
    const int woodBefore = UD::loadInt("wood");
    const int coinMissionBeforeHarvest = value("progress", "mission", "id = 2");
    const Purse beforeHarvest = purse();
    const engine::Vec2 at = middle();
    tapAt(at.x, at.y);
    advance(0.1);
    // The touch must use up the ready state; otherwise a second touch could harvest the same cycle
    // again.
    EXPECT_FALSE(siteSprite->isCollectable());
    EXPECT_EQ(purse(), (Purse { beforeHarvest.coin + harvestCoins, beforeHarvest.diamond, beforeHarvest.crystal }))
        << "after the harvest";
    EXPECT_EQ(UD::loadInt("wood"), woodBefore + kesh::Row::getInt(harvest, "collecting_wood"));
    // The harvest has to count for the coin mission too, just as coins won in battle do.
    EXPECT_EQ(value("progress", "mission", "id = 2"), coinMissionBeforeHarvest + harvestCoins);
    advance(4);
    shot("22-harvested");
    // The header's text is compared only after the pause above, whereas the stored coins had to be
    // right straight after the touch.
    EXPECT_EQ(labelText(kTown + "Header/CoinLabel"), std::to_string(coins()) + "G");
    ASSERT_TRUE(tap(kTown + "BackTo/GoouttownButton"));
    ASSERT_TRUE(waitForScene("Main", 5)) << dumpTree();
    ASSERT_TRUE(waitFor([&] { return !engine::Director::getInstance()->isInTransition(); }, 3));
    advance(1.1);
    // A mission claimed pays its level's diamonds.
    while (closeGuide()) {
    }
    ASSERT_TRUE(waitFor([&] { return named("missionButton") && isPressable(pathOf(named("missionButton"))); }, 3))
        << dumpTree();
    tap(pathOf(named("missionButton")));
    ASSERT_TRUE(
        waitFor([&] { return sceneName() == "Mission" && !engine::Director::getInstance()->isInTransition(); }, 3))
        << dumpTree();
    auto* missions = dynamic_cast<engine::ui::ListView*>(named("missionListView"));
    ASSERT_NE(missions, nullptr) << dumpTree();
    const Common::Table master = Common::getInstance()->getCSV("mission_master");
    int claimed = 0, claimedLevel = 0, reward = 0;
    std::string claimPath;
    // Goes through the missions in table order and stops at the first that can be claimed, so one
    // claim is enough for this step.
    for (int row = 0; row < static_cast<int>(master.size()) && claimPath.empty(); ++row) {
        const int id = Common::getInstance()->cellInt(master, row, 0);
        const int level = value("level", "mission", "id = " + std::to_string(id));
        const std::string levels = "mission/mission_" + std::to_string(id);
        // Row level - 1 of the mission's own table holds the goal in column 1 and the reward in
        // column 2. At level 1 with a goal of 100 in row 0, a progress of 120 qualifies and pays
        // column 2 of that row.
        if (value("progress", "mission", "id = " + std::to_string(id)) < table(levels, level - 1, 1))
            continue;
        // Takes the list's items to stand in the order of the master table's rows.
        const std::string path = pathOf(missions->getItem(static_cast<std::size_t>(row))) + "/claim";
        // A completed mission whose button cannot be pressed at the moment is passed over; the
        // list is not scrolled.
        if (!isPressable(path))
            continue;
        claimPath = path;
        claimed = id;
        claimedLevel = level;
        reward = table(levels, level - 1, 2);
    }
    ASSERT_FALSE(claimPath.empty()) << "the road so far completes a mission level\n" << dumpTree();
    shot("23-missions");
    const Purse beforeClaim = purse();
    ASSERT_TRUE(tap(claimPath));
    advance(0.2);
    EXPECT_EQ(purse(), (Purse { beforeClaim.coin, beforeClaim.diamond + reward, beforeClaim.crystal }))
        << "after claiming mission " << claimed;
    // The claim moves the mission on by one level, so the same reward is not offered again.
    EXPECT_EQ(value("level", "mission", "id = " + std::to_string(claimed)), claimedLevel + 1);
    ASSERT_TRUE(named("backButton") && tap(pathOf(named("backButton")))) << dumpTree();
    ASSERT_TRUE(waitForScene("Main", 3)) << dumpTree();

    // The last reading before the other process takes over. This process pays nothing more, so a
    // later difference comes from the restarted program.
    const Purse beforeRestart = purse();

    // A restart of the program itself on the next server day: the login bonus board, its
    // claim paying the next day's reward of the "loginbonus" table, and home.
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#else
    // Read before the restart, as the number the next day's bonus has to follow.
    const int dayBefore = UD::loadInt("LoginBonusNum");
    // A local of the test, so the server is gone before TearDown removes the directory it serves.
    testsupport::TestServer nextDay(nextDayRoot(), testsupport::TestServer::sourceDir() + "/tools/devserver/devserver.py", {});
    ASSERT_GT(nextDay.port(), 0);
    // The config points the four server settings at this one dev server. The resource address is
    // written with a closing slash, the others without.
    const std::string base = nextDay.url("");
    const std::string config = writablePath() + "config-nextday.json";
    // As a temporary the stream is closed at once, so the program finds a complete file when it
    // starts.
    std::ofstream(config) << "{\"resource_server\": \"" << base << "/\", \"terms_server\": \"" << base
                          << "\", \"ad_server\": \"" << base << "\", \"ranking_server\": \"" << base << "\"}";
    const std::string artefacts = buildDir() + "/test-artefacts/scenario/PlayerRoad."
        + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string script = writablePath() + "restart.script";
    // The steps for the restarted program: time to reach the bonus board, a picture, the claim,
    // time to reach home, a second picture. The pictures go into the same directory as those of
    // the earlier steps.
    std::ofstream(script) << "wait 8\nscreenshot " << artefacts << "/24-restart-bonus.png\n"
                          << "tap-node ResManage[0]/btnClaim\nwait 4\nscreenshot " << artefacts
                          << "/25-home-next-day.png\n";
    // Given the same writable directory, the new process finds this player's saved data, which
    // makes it a restart and not another fresh install. The dummy SDL drivers let it run without a
    // display or sound device.
    ASSERT_TRUE(mProgram.start({ BRIGHTMOOR_PROGRAM, "--headless", "--writable", writablePath(), "--config", config,
                                   "--script", script },
        ChildProcess::environment({ "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy" }), true));
    // Waits for the program to end, at most 120 seconds; its output and saved settings are looked
    // at only after that.
    const int status = mProgram.waitForExit(120);
    const std::string& out = mProgram.output();
    // Shows only the last 3000 characters of the output. The comparison avoids an unsigned wrap
    // when the output is shorter, in which case it is shown whole.
    ASSERT_EQ(status, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("scene: Main"), std::string::npos) << "home after the claim";
    // Read from what the other process saved, not from this process's own settings, which may
    // still hold the earlier day. A missing setting gives 0, which the range check below stops
    // before it could become row -1.
    const int day = std::atoi(savedSetting("LoginBonusNum").c_str());
    EXPECT_EQ(day, dayBefore + 1) << "the next day's bonus";
    const Common::Table bonusRows = Common::getInstance()->getCSV("loginbonus");
    ASSERT_GE(day, 1);
    ASSERT_LE(day, static_cast<int>(bonusRows.size()));
    // Day 1 stands in row 0, so a bonus on day 2 is read from row 1. Column 1 names the currency,
    // 1 for coins, 2 for diamonds and 3 for crystals, and column 2 the amount.
    const int kind = Common::getInstance()->cellInt(bonusRows, day - 1, 1);
    const int amount = Common::getInstance()->cellInt(bonusRows, day - 1, 2);
    // Only the currency named by the kind may grow. A kind outside 1 to 3 adds nothing here, so
    // the purse would have to be unchanged.
    EXPECT_EQ(purse(),
        (Purse { beforeRestart.coin + (kind == 1 ? amount : 0), beforeRestart.diamond + (kind == 2 ? amount : 0),
            beforeRestart.crystal + (kind == 3 ? amount : 0) }))
        << "after the next day's bonus";
#endif
}

} // namespace
