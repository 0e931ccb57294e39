// The town with one layout file of its set gone, each in turn: the town is pressed through as a
// player would (shop, items, a mission from the list and from its cat, the two mixing steps and
// their result, a building's detail and level-up, home again). What needs the missing file does
// not open, leaves a log line and leaves the player where they were, everything else works, and
// whatever was hidden comes back.
#include "TownScenario.h"

#include "Town/MainTableViewCell.h"
#include "Town/MiddleLayer.h"

#include "engine/scene/NodePath.h"
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

const std::string kTown = "TownScene[0]/";

const char* const kLayouts[] = { "AlertLayer", "BackToLayer", "BuildingDetailPopLayer", "FooterLayer", "HeaderLayer",
    "HelpLayer", "ItemCellLayer", "ItemHeaderLayer", "LevelUpLayer", "MaterialCell", "MissionLayer", "MixCellLayer",
    "MixHeaderLayer", "MixStepOneLayer", "MixStepTwoLayer", "MixSuccessFooterLayer", "RankUpLayer", "ReviewLayer",
    "ShopCellLayer", "ShopHeaderLayer", "StoryCellLayer", "StoryHeaderLayer" };

class TownWithoutLayout : public TownScenario, public ::testing::WithParamInterface<const char*> {
protected:
    void seed(const std::string& dir) override
    {
        TownScenario::seed(dir);
        std::string file = dir + "resource/town/res/csb/" + GetParam() + ".csb";
        ASSERT_TRUE(std::filesystem::remove(file)) << file;
    }
    void seedTown() override
    {
        buy(49, 1, kNow); // a building in the middle of the first view
        UD::saveInt("material_m_1_number", 2);
        UD::saveInt("material_m_3_number", 1);
        UD::saveInt("material_m_4_number", 1);
    }

    bool missing(const char* layout) const { return std::string(GetParam()) == layout; }
    std::string pathOf(const engine::Node* node) const { return engine::NodePath::pathOf(getRunningScene(), node); }
    MiddleLayer* list(const std::string& className) const
    {
        auto found = findAll(className);
        return found.empty() ? nullptr : dynamic_cast<MiddleLayer*>(found.front());
    }
    // A node that a screen made from `layout` holds: there unless that file is the one missing.
    ::testing::AssertionResult presentUnless(const char* layout, const std::string& path) const
    {
        bool there = tryFind(path) != nullptr;
        if (there != missing(layout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << (there ? " is there" : " is missing") << "\n" << dumpTree();
    }
    // The list screen is the one in front, whole, and its close button takes a tap.
    void expectListInFront(MiddleLayer* screen)
    {
        ASSERT_NE(screen, nullptr) << dumpTree();
        EXPECT_TRUE(tryFind(pathOf(screen) + "/Content")->isVisible()) << dumpTree();
        std::string why;
        EXPECT_TRUE(isPressable(pathOf(screen) + "/Content/CloseMenu/CloseButton", &why)) << why;
    }
    // The island itself is in front: its way home takes a tap.
    void expectTownInFront()
    {
        std::string why;
        EXPECT_TRUE(isPressable(kTown + "BackTo/GoouttownButton", &why)) << why << "\n" << dumpTree();
    }
    void dismissHelp(MiddleLayer* screen, bool turnsPage)
    {
        std::string help = pathOf(screen) + "/HelpTownLayer[0]";
        ASSERT_TRUE(presentUnless("HelpLayer", help));
        if (!tryFind(help))
            return;
        if (turnsPage)
            tapAt(320, 568);
        ASSERT_TRUE(tap(help + "/Node[0]/CloseButton"));
        advance(0.1);
    }
    MiddleLayer* openList(const char* button, const std::string& className, bool turnsPage = false)
    {
        EXPECT_TRUE(tap(kTown + "Footer/" + button));
        advance(0.1);
        auto* screen = list(className);
        EXPECT_NE(screen, nullptr) << dumpTree();
        if (screen)
            dismissHelp(screen, turnsPage);
        return screen;
    }
    void closeList(MiddleLayer* screen)
    {
        ASSERT_TRUE(tap(pathOf(screen) + "/Content/CloseMenu/CloseButton"));
        advance(0.1);
        expectTownInFront();
    }
    // The row's button, when its cell layout could be read.
    std::string rowButton(MiddleLayer* screen, long index) const
    {
        auto* cell = dynamic_cast<MainTableViewCell*>(screen->getTableView()->cellAtIndex(index));
        return cell && cell->getActionButtion() ? pathOf(cell->getActionButtion()) : kTown + "<no button>";
    }

    void walkTheShop()
    {
        setCoins(1000);
        auto* shop = openList("ShopButton", "ShopTownLayer", true);
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(presentUnless("ShopHeaderLayer", pathOf(shop) + "/Content/Header"));
        std::string buy = rowButton(shop, 22);
        ASSERT_TRUE(presentUnless("ShopCellLayer", buy));
        if (tryFind(buy)) {
            ASSERT_TRUE(tap(buy));
            advance(0.1);
            EXPECT_NE(building(4), nullptr) << "bought";
        }
        expectListInFront(shop);
        closeList(shop);
    }
    void walkTheItems()
    {
        auto* items = openList("ItemButton", "ItemLayer");
        ASSERT_NE(items, nullptr);
        EXPECT_TRUE(presentUnless("ItemHeaderLayer", pathOf(items) + "/Content/Header"));
        EXPECT_TRUE(presentUnless("ItemCellLayer", rowButton(items, 1)));
        expectListInFront(items);
        closeList(items);
    }
    void walkTheStory()
    {
        auto* story = openList("StoryButton", "StoryLayer");
        ASSERT_NE(story, nullptr);
        std::string open = rowButton(story, 1);
        ASSERT_TRUE(presentUnless("StoryCellLayer", open));
        if (tryFind(open)) {
            ASSERT_TRUE(tap(open));
            advance(0.1);
            std::string popup = pathOf(story) + "/MissionLayer";
            ASSERT_TRUE(presentUnless("MissionLayer", popup));
            if (tryFind(popup)) {
                ASSERT_TRUE(tap(popup + "/Node[0]/CloseButton"));
                advance(0.1);
            }
        }
        expectListInFront(story);
        closeList(story);
    }
    void walkTheMix()
    {
        setCoins(1000);
        auto* mix = openList("MixButton", "MixLayer");
        ASSERT_NE(mix, nullptr);
        const std::string at = pathOf(mix);
        std::string row = rowButton(mix, 6); // item 3: m_3 and m_4 by method 4
        ASSERT_TRUE(presentUnless("MixCellLayer", row));
        if (!tryFind(row)) {
            closeList(mix);
            return;
        }
        ASSERT_TRUE(tap(row));
        advance(0.1);
        ASSERT_TRUE(presentUnless("MixStepOneLayer", at + "/StepOne"));
        if (!tryFind(at + "/StepOne")) {
            expectListInFront(mix);
            closeList(mix);
            return;
        }
        EXPECT_FALSE(tryFind(at + "/Content")->isVisible());
        const std::string one = at + "/StepOne/Node[0]/";
        const std::string grid = one + "TableView/ClippingNode[0]/Node[0]/FourColumnTableViewCell[0]/Node[0]/";
        ASSERT_TRUE(presentUnless("MaterialCell", grid + "Node3/MaterialButton"));
        if (!tryFind(grid + "Node3/MaterialButton")) {
            ASSERT_TRUE(tap(one + "BackButton"));
            advance(0.1);
            expectListInFront(mix);
            closeList(mix);
            return;
        }
        ASSERT_TRUE(tap(grid + "Node3/MaterialButton"));
        ASSERT_TRUE(tap(grid + "Node2/MaterialButton"));
        ASSERT_TRUE(tap(one + "NextStepButton"));
        advance(0.1);
        ASSERT_TRUE(presentUnless("MixStepTwoLayer", at + "/StepTwo"));
        if (!tryFind(at + "/StepTwo")) {
            std::string why;
            EXPECT_TRUE(tryFind(at + "/StepOne")->isVisible()) << "step one stays";
            EXPECT_TRUE(isPressable(one + "BackButton", &why)) << why;
            ASSERT_TRUE(tap(one + "BackButton"));
            advance(0.1);
            expectListInFront(mix);
            closeList(mix);
            return;
        }
        ASSERT_TRUE(tap(at + "/StepTwo/Node[0]/MethodButton4"));
        ASSERT_TRUE(tap(at + "/StepTwo/Node[0]/NextStepButton"));
        advance(1.5);
        EXPECT_EQ(UD::loadInt("item_i_3_number"), 1) << "mixed";
        auto results = findAll("MixSuccessLayer");
        EXPECT_EQ(results.empty(), missing("MixSuccessFooterLayer")) << dumpTree();
        if (!results.empty()) {
            ASSERT_TRUE(tap(pathOf(results.front()) + "/CloseMenu/CloseButton"));
            advance(0.1);
        }
        expectListInFront(mix);
        closeList(mix);
    }
    void walkTheCat()
    {
        auto* cat = town()->getMapLayer()->findChara(1);
        ASSERT_NE(cat, nullptr) << dumpTree();
        tapNode(cat);
        advance(0.3);
        readSpeech();
        ASSERT_TRUE(presentUnless("MissionLayer", kTown + "MissionLayer"));
        if (tryFind(kTown + "MissionLayer")) {
            ASSERT_TRUE(tap(kTown + "MissionLayer/Node[0]/CloseButton"));
            advance(0.1);
        }
        expectTownInFront();
    }
    void walkTheBuilding()
    {
        tapNode(building(49));
        advance(0.1);
        const std::string detail = kTown + "BuildingDetailPop";
        ASSERT_TRUE(presentUnless("BuildingDetailPopLayer", detail));
        if (tryFind(detail)) {
            ASSERT_TRUE(tap(detail + "/Node[0]/LevelUpButton"));
            advance(0.1);
            ASSERT_TRUE(presentUnless("LevelUpLayer", kTown + "LevelUpLayer[0]"));
            if (tryFind(kTown + "LevelUpLayer[0]")) {
                // Too few coins: the alert, or nothing where it cannot be shown.
                setCoins(0);
                ASSERT_TRUE(tap(kTown + "LevelUpLayer[0]/Node[0]/LevelUpButton"));
                advance(0.1);
                const std::string alert = kTown + "LevelUpLayer[0]/AlertLayer[0]";
                ASSERT_TRUE(presentUnless("AlertLayer", alert));
                if (tryFind(alert)) {
                    ASSERT_TRUE(tap(alert + "/Node[0]/CloseButton"));
                    advance(0.1);
                }
                ASSERT_TRUE(tap(kTown + "LevelUpLayer[0]/Node[0]/CloseButton"));
                advance(0.1);
            }
            ASSERT_TRUE(tap(detail + "/Node[0]/CloseButton"));
            advance(0.1);
        }
        EXPECT_EQ(tryFind(detail), nullptr);
        expectTownInFront();
    }
};

TEST_P(TownWithoutLayout, TheTownIsPressedThroughAndLeftForHome)
{
    enterIsland();
    ASSERT_NE(town(), nullptr);
    EXPECT_TRUE(presentUnless("HelpLayer", kTown + "HelpTown"));
    expectTownInFront();
    ASSERT_TRUE(presentUnless("FooterLayer", kTown + "Footer/ShopButton"));
    // Without the footer the first help page stays over the map until home; the way home is above it.
    if (!missing("FooterLayer")) {
        walkTheShop();
        walkTheBuilding();
        walkTheCat(); // the map turns to the cat
        walkTheItems();
        walkTheStory();
        walkTheMix();
    }
    shot("town");
    // Read by the walk, so the missing one has its line (the review prompt and the rank-up banner
    // are not on this walk).
    if (!missing("ReviewLayer") && !missing("RankUpLayer") && !missing("FooterLayer")) {
        EXPECT_TRUE(logContains(std::string("LayoutReader: csb/") + GetParam() + ".csb not found"));
    }
    ASSERT_TRUE(tap(kTown + "BackTo/GoouttownButton"));
    EXPECT_TRUE(waitForScene("Main", 1)) << dumpTree();
}

INSTANTIATE_TEST_SUITE_P(EachFile, TownWithoutLayout, ::testing::ValuesIn(kLayouts),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The cases above cover every layout the town's set carries.
TEST(TownLayoutFiles, TheSweepNamesEveryLayoutOfTheSet)
{
    const char* package = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
    auto build = std::filesystem::path(package && *package ? package : "package").parent_path();
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(build / "sample/tree/town/res/csb"))
        files.insert(entry.path().stem().string());
    EXPECT_EQ(files, std::set<std::string>(std::begin(kLayouts), std::end(kLayouts)));
}

} // namespace
