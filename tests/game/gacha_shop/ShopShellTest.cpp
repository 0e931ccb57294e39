// The shop's frame: each opener's tab, title and analytics path; the battle's header; the
// picture tabs and plus buttons; the back road with its detours; the diamond shortage popup.
#include "game/gacha_shop/ShopScenario.h"

#include "character/EvolutionLayer.h"
#include "home/HelpLayer.h"
#include "home/MainSub.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/NodePath.h"

namespace {

// One opener per row: the mode passed to the shop, the text id and font size its title must have,
// and the path that its analytics call must carry.
struct OpenerCase {
    int mode;
    int titleText;
    float titleSize;
    const char* screen;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case prints its mode
// instead of the raw bytes of the struct.
void PrintTo(const OpenerCase& c, std::ostream* os)
{
    *os << c.mode;
}

class ShopOpeners : public ShopScenario, public ::testing::WithParamInterface<OpenerCase> { };

TEST_P(ShopOpeners, OpenOnTheirTabWithItsTitleAndScreenPath)
{
    const OpenerCase& c = GetParam();
    // Diamonds and crystals get different amounts, so a header that mixed up the two counters
    // would fail the label checks below.
    setWallet(0, 12, 34);
    // Clearing the recorded calls before the shop opens makes the count of 1 further down belong
    // to this opening alone.
    hosttest::callHost<void>("clearReceived", "()V");
    ShopLayer* opened = openShop(c.mode);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getMode(), c.mode);
    EXPECT_EQ(title(), text(c.titleText));
    auto* label = dynamic_cast<engine::Label*>(find(shopPath("headerBG/shopText")));
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getFontSize(), c.titleSize);
    EXPECT_EQ(hostCount(std::string("doFunctionWithArg|GAIScreen|") + c.screen + "|||"), 1);
    EXPECT_EQ(labelText(shopPath("headerBG/diamondBG/diamond")), "12");
    EXPECT_EQ(labelText(shopPath("headerBG/crystalBG/crystal")), "34");
    EXPECT_EQ(UD::loadInt("ShopBackMode"), 0);
    EXPECT_GT(list()->getItems().size(), 0u) << "tab " << c.mode << " lists nothing";
    shot("tab" + std::to_string(c.mode));

    // A later tab keeps the size the shop was built with; a tab switch sends no analytics.
    ASSERT_TRUE(tap(shopPath(c.mode == 2 ? "itemTab" : "goldTab")));
    // The same label pointer is read again after the switch, so the title must change its text in
    // place. Opened with mode 4, the shop shows the gold title at size 16, although an opener with
    // mode 2 shows that title at 24.
    EXPECT_FLOAT_EQ(label->getFontSize(), c.titleSize);
    // Mode 2 already stands on the gold tab, so it presses the item tab and expects text 98. The
    // other modes press the gold tab and expect 96.
    EXPECT_EQ(title(), text(c.mode == 2 ? 98 : 96));
    EXPECT_EQ(hostCount(std::string("doFunctionWithArg|GAIScreen|") + c.screen + "|||"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShopOpeners,
    ::testing::Values(OpenerCase { 1, 43, 24, "/other/jewel" }, OpenerCase { 2, 96, 24, "/other/gold" },
        OpenerCase { 3, 98, 24, "/other/item" }, OpenerCase { 4, 107, 16, "/other/chara" }),
    [](const auto& info) { return std::to_string(info.param.mode); });

// Adds nothing to the base; it gives the unparameterised tests a suite name of their own.
class ShopShell : public ShopScenario { };

TEST_F(ShopShell, InABattleTheHeaderShowsTheDiamondsAloneFurtherRightWithoutPlus)
{
    setWallet(0, 7, 9);
    // The running scene's name is what differs between the two halves of this test: the same mode
    // is opened in "Fight" and then in "Arena", and only the header's layout is expected to
    // change.
    openShopIn("Fight", 1);
    engine::Node* header = find(shopPath("headerBG"));
    engine::Node* diamonds = find(shopPath("headerBG/diamondBG"));
    EXPECT_FLOAT_EQ(diamonds->getPositionX(), header->getContentSize().width * 0.85f);
    EXPECT_EQ(labelText(shopPath("headerBG/diamondBG/diamond")), "7");
    EXPECT_EQ(tryFind(shopPath("headerBG/diamondBG/plus")), nullptr);
    EXPECT_EQ(tryFind(shopPath("headerBG/crystalBG")), nullptr);
    shot("fight");

    openShopIn("Arena", 1);
    // The second opening built a new scene and a new shop, so the header has to be looked up
    // again; the earlier pointers belong to the first shop.
    header = find(shopPath("headerBG"));
    EXPECT_FLOAT_EQ(find(shopPath("headerBG/diamondBG"))->getPositionX(), header->getContentSize().width * 0.462f);
    EXPECT_NE(tryFind(shopPath("headerBG/diamondBG/plus")), nullptr);
    EXPECT_NE(tryFind(shopPath("headerBG/crystalBG/plus")), nullptr);
}

TEST_F(ShopShell, BannersAndTheDiamondPlusSwitchTabsAndTheCrystalPlusGoesToTheArena)
{
    openShop(3);
    struct Step {
        const char* press;
        int mode;
        int titleText;
    };
    // Each step starts from a different tab than the one it leads to: 3, 2, 3, 1, 2, 1. The second
    // gold press is there to leave tab 1, as otherwise the diamond plus, which also leads to 1,
    // would prove nothing.
    for (const Step& s : { Step { "goldTab", 2, 96 }, Step { "itemTab", 3, 98 }, Step { "jewelTab", 1, 43 },
             Step { "goldTab", 2, 96 }, Step { "headerBG/diamondBG/plus", 1, 43 } }) {
        ASSERT_TRUE(tap(shopPath(s.press))) << s.press;
        EXPECT_EQ(shop()->getMode(), s.mode) << s.press;
        EXPECT_EQ(title(), text(s.titleText)) << s.press;
    }
    // The tabs sit side by side: a press on one switches to that tab alone.
    const auto box = [&](const char* tab) { return find(shopPath(tab))->getBoundingBox(); };
    // The three banners are children of the shop, so their boxes share one coordinate space and
    // can be compared directly. Touching edges are allowed, an overlap is not.
    EXPECT_LE(box("jewelTab").getMaxX(), box("goldTab").getMinX());
    EXPECT_LE(box("goldTab").getMaxX(), box("itemTab").getMinX());

    ASSERT_TRUE(tap(shopPath("LayerColor[0]/footerBG/help")));
    auto helps = findAll("HelpLayer");
    ASSERT_EQ(helps.size(), 1u);
    EXPECT_EQ(static_cast<HelpLayer*>(helps[0])->getPage(), 9);
    EXPECT_EQ(helps[0]->getParent(), shop());
    EXPECT_EQ(helps[0]->getLocalZOrder(), ShopLayer::OVERLAY_Z);
    // The help layer lies over the shop at the overlay order, so it is taken away by hand before
    // the crystal plus is pressed.
    helps[0]->removeFromParent();

    ASSERT_TRUE(tap(shopPath("headerBG/crystalBG/plus")));
    EXPECT_TRUE(settledOn("Arena", 3));
}

TEST_F(ShopShell, TheSubScreenHostsWordsOpenTheirTabAndBackGoesHome)
{
    for (const auto& [word, mode] : { std::pair { "shopJewel", 1 }, std::pair { "shopGold", 2 } }) {
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding by its plain name.
        show([word = word] { return MainSub::createScene(word); });
        auto shops = findAll("ShopLayer");
        ASSERT_EQ(shops.size(), 1u) << word;
        auto* opened = static_cast<ShopLayer*>(shops[0]);
        EXPECT_EQ(opened->getMode(), mode);
        EXPECT_EQ(opened->getParent(), findAll("MainSub").front()) << "a plain child of the host";
        EXPECT_EQ(opened->getLocalZOrder(), 0);
        // The sub screen creates this shop itself, so addShop() never ran and the path has to be
        // set here. back() is built from it and would otherwise point at nothing or at an earlier
        // shop.
        mShopPath = engine::NodePath::pathOf(getRunningScene(), opened);
        ASSERT_TRUE(tap(back()));
        EXPECT_TRUE(settledOn("Main", 1)) << word;
    }
}

// One way out of the shop. A row with evolutionParent must name "Main" as its scene, because that
// branch opens the home screen without reading the field. The name also becomes the test's suffix,
// so it has to be unique and made of letters, digits or underscores.
struct BackCase {
    const char* name;
    const char* scene; // the running scene's name
    bool evolutionParent; // opened by the evolution screen on itself
    int reloadScene; // "ShopReloadScene" before the press
    bool stays; // the shop is still open afterwards
    const char* landsOn; // the scene running afterwards
};

void PrintTo(const BackCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShopBack : public ShopScenario, public ::testing::WithParamInterface<BackCase> { };

// Opens the shop on the evolution screen or in a bare named scene, stores the reload value,
// presses back once, then checks the shop, the cleared value, the evolution screen and the scene
// that runs afterwards.
TEST_P(ShopBack, LeadsWhereTheRoadSays)
{
    const BackCase& c = GetParam();
    ShopLayer* opened = nullptr;
    EvolutionLayer* evolution = nullptr;
    if (c.evolutionParent) {
        show([] { return Main::createScene(); });
        // A base of kind 1, whose preview counts the owned materials.
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("user_character", "chara_id", "1"));
        // The highest id in the table stands for the row inserted just above, which becomes the
        // base character of the evolution screen.
        evolution = EvolutionLayer::create(WXSqlite::getInstance()->selectMax("id", "user_character"));
        findAll("Main").front()->addChild(evolution, ShopLayer::OVERLAY_Z);
        // The tag marks this shop as the one opened by the evolution screen; the shops of the
        // other rows keep the default tag of -1.
        opened = addShop(evolution, 4, ShopLayer::EVOLUTION_SHOP_TAG);
    } else {
        opened = openShopIn(c.scene, 4);
    }
    ASSERT_NE(opened, nullptr);
    // Written after the shop is open and before the press, so the back button meets exactly this
    // value.
    UD::saveInt("ShopReloadScene", c.reloadScene);
    clearLog();
    // Marks the evolution screen's partner list and material count as they stand, to see
    // whether they are rebuilt and counted again.
    constexpr int kShownList = 4242;
    // Stays null on the roads without an evolution screen; the checks after the press are skipped
    // there too.
    engine::Label* materials = nullptr;
    if (evolution) {
        evolution->getChildByName("evolutionListView")->setTag(kShownList);
        materials = dynamic_cast<engine::Label*>(evolution->getChildByName("frameAfterEvolution")
                                                     ->getChildByName("frameAfterEvolutionLayer")
                                                     ->getChildByTag(EvolutionLayer::MATERIAL_COUNT_TAG));
        ASSERT_NE(materials, nullptr);
        materials->setString("stale");
    }
    // Kept to tell "the same scene still runs" from "a new scene of the same name runs", which the
    // name check alone cannot do.
    engine::Scene* before = getRunningScene();
    ASSERT_TRUE(tap(back()));
    frames(1);
    EXPECT_EQ(findAll("ShopLayer").size(), c.stays ? 1u : 0u);
    EXPECT_EQ(UD::loadInt("ShopReloadScene"), 0) << "a left-over 10 is cleared";
    if (evolution) {
        // Compares two truths: the list lost its mark exactly when the stored value was 10. With
        // 10 the tag is no longer 4242 and the count reads "0"; with 0 both the tag and "stale"
        // survive. The label is read through the pointer taken before the press, so a reload has
        // to update it in place.
        EXPECT_EQ(evolution->getChildByName("evolutionListView")->getTag() != kShownList, c.reloadScene == 10);
        EXPECT_EQ(materials->getString(), c.reloadScene == 10 ? "0" : "stale");
    }
    EXPECT_TRUE(waitFor([&] { return getRunningScene() && getRunningScene()->getName() == c.landsOn; }, 1))
        << dumpTree();
    // Wrapped in std::string because comparing two const char pointers would compare addresses,
    // not the names.
    if (std::string(c.landsOn) == c.scene) {
        EXPECT_EQ(getRunningScene(), before) << "not replaced";
    }
}

// The value 10 appears with and without the evolution screen: only there may it cause a reload,
// elsewhere it is just cleared and the road is the same as with 0. Of the hosts here, "MainSub" is
// the one that is left for another scene.
INSTANTIATE_TEST_SUITE_P(Roads, ShopBack,
    ::testing::Values(BackCase { "evolutionReload", "Main", true, 10, false, "Main" },
        BackCase { "evolutionWithoutReload", "Main", true, 0, false, "Main" },
        BackCase { "leftOverReloadElsewhere", "Arena", false, 10, false, "Arena" },
        BackCase { "subScreenHost", "MainSub", false, 0, false, "Main" },
        BackCase { "leftOverReloadInSubScreenHost", "MainSub", false, 10, false, "Main" },
        BackCase { "battle", "Fight", false, 0, false, "Fight" }, BackCase { "home", "Main", false, 0, false, "Main" }),
    [](const auto& info) { return std::string(info.param.name); });

// A stored list number and the text id of the title that list must show after the first back.
struct DetourCase {
    int backMode;
    int titleText;
};

void PrintTo(const DetourCase& c, std::ostream* os)
{
    *os << c.backMode;
}

class ShopDetour : public ShopScenario, public ::testing::WithParamInterface<DetourCase> { };

// "ShopBackMode" n set: back shows list n with its title and keeps the shop; the next back
// leaves.
TEST_P(ShopDetour, BackReturnsToTheStoredListFirst)
{
    const DetourCase& c = GetParam();
    openShopIn("Arena", 1);
    // Stored once the shop is open, as the shortage popup would do. In the row with 1 the stored
    // list equals the open one, so there the surviving shop and the cleared value are what show
    // that the detour was taken.
    UD::saveInt("ShopBackMode", c.backMode);
    ASSERT_TRUE(tap(back()));
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getMode(), c.backMode);
    EXPECT_EQ(title(), text(c.titleText));
    // The first back uses the value up; that is why the second one closes the shop.
    EXPECT_EQ(UD::loadInt("ShopBackMode"), 0);
    ASSERT_TRUE(tap(back()));
    EXPECT_TRUE(findAll("ShopLayer").empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, ShopDetour,
    ::testing::Values(DetourCase { 1, 43 }, DetourCase { 2, 96 }, DetourCase { 3, 98 }, DetourCase { 4, 107 }),
    [](const auto& info) { return std::to_string(info.param.backMode); });

// The boost shortage detour as a player walks it: yes to the diamond list, a tab switch in
// between, back to the item list, back out; and the popup's no and close buttons.
TEST_F(ShopShell, TheShortagePopupsYesLeadsToTheDiamondsAndBackToTheItems)
{
    // An empty wallet makes the purchases below fall short of diamonds, which is what brings up
    // the popup.
    setWallet(0, 0, 0);
    openShopIn("Arena", 3);
    ASSERT_TRUE(buy("shopList3"));
    ASSERT_NE(tryFind(shopPath("buyDiamondPopup")), nullptr);
    EXPECT_EQ(labelText(shopPath("buyDiamondPopup/popup/title")), text(114));
    EXPECT_EQ(labelText(shopPath("buyDiamondPopup/popup/message")), text(115) + "\n" + text(116));
    shot("shortage");
    // The list stays below it, untouchable.
    EXPECT_FALSE(isPressable(rowPath("shopList3") + "/buyButton"));
    ASSERT_TRUE(tap(shopPath("buyDiamondPopup/popup/yes")));
    EXPECT_EQ(tryFind(shopPath("buyDiamondPopup")), nullptr);
    EXPECT_EQ(shop()->getMode(), 1);
    EXPECT_EQ(title(), text(43));
    // The item list's number is remembered at the moment of the yes, while the shop itself already
    // shows list 1.
    EXPECT_EQ(UD::loadInt("ShopBackMode"), 3);

    ASSERT_TRUE(tap(shopPath("goldTab")));
    // The visit to the gold tab must not touch the stored 3: back leads to the items, neither to
    // the diamonds nor out of the shop.
    ASSERT_TRUE(tap(back()));
    EXPECT_EQ(shop()->getMode(), 3);
    EXPECT_EQ(title(), text(98));
    ASSERT_TRUE(tap(back()));
    EXPECT_TRUE(findAll("ShopLayer").empty());

    // Both refusals must leave everything as it was: the popup goes, list 2 stays open, no way
    // back is stored and no diamonds arrive. Each round opens a new shop, so the second button
    // does not depend on the first.
    for (const char* button : { "no", "close" }) {
        openShopIn("Arena", 2);
        ASSERT_TRUE(buy("shopList1"));
        ASSERT_TRUE(tap(shopPath(std::string("buyDiamondPopup/popup/") + button)));
        EXPECT_EQ(tryFind(shopPath("buyDiamondPopup")), nullptr) << button;
        EXPECT_EQ(shop()->getMode(), 2) << button;
        EXPECT_EQ(UD::loadInt("ShopBackMode"), 0) << button;
        EXPECT_EQ(wallet("diamond"), 0);
    }
}

} // namespace
