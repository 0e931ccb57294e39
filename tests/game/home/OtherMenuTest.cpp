// The other menu: what each row opens, a drag over the rows, the header's amounts, the current
// stage's background, the analytics report and the way back home.
#include "game/home/ExtrasScenario.h"

#include "gacha_shop/ShopLayer.h"
#include "home/HelpLayer.h"
#include "home/Main.h"
#include "home/Others.h"

namespace {

const std::string kList = "Others[0]/menuList";

class OtherMenu : public ExtrasScenario {
protected:
    void open() { show([] { return Others::createScene(); }); }
    engine::ui::ListView* list() const { return dynamic_cast<engine::ui::ListView*>(find(kList)); }
    std::vector<engine::Node*> overlays() const
    {
        std::vector<engine::Node*> found;
        for (engine::Node* child : find("Others[0]")->getChildren())
            if (child->getLocalZOrder() == Others::OVERLAY_Z && child->getName() != "banner")
                found.push_back(child);
        return found;
    }
};

TEST_F(OtherMenu, EachRowOpensItsOverlayOverTheMenu)
{
    struct Case {
        std::size_t row;
        int title; // its text id
        const char* overlay;
        int detail; // the shop's tab or the help page
    };
    const Case cases[] = {
        {0, 43, "ShopLayer", 1},
        {1, 96, "ShopLayer", 2},
        {2, 107, "ShopLayer", 4}, // the list order is not the tabs' order
        {3, 98, "ShopLayer", 3},
        {4, 45, "BookLayer", 0},
        {5, 47, "ItemBookLayer", 0},
        {6, 49, "HelpLayer", 1},
    };
    hosttest::callHost<void>("clearReceived", "()V");
    open();
    EXPECT_TRUE(hostHeard("doFunctionWithArg|GAIScreen|/other/|||"));
    ASSERT_EQ(list()->getItems().size(), std::size(cases));
    shot("other-menu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(labelText(itemPath(kList, c.row) + "/title"), Common::getInstance()->getText(c.title));
        // The lower rows lie below the list's box until it is scrolled.
        list()->setScrollOffset(c.row < 4 ? 0 : list()->getMaxScrollOffset());
        frames(1);
        forgetSounds();
        ASSERT_TRUE(tap(itemPath(kList, c.row)));
        auto shown = overlays();
        ASSERT_EQ(shown.size(), 1u) << dumpTree();
        EXPECT_EQ(engine::demangledClassName(shown[0]), c.overlay);
        EXPECT_TRUE(heard("se_touch"));
        if (auto* shop = dynamic_cast<ShopLayer*>(shown[0])) {
            EXPECT_EQ(shop->getMode(), c.detail);
        }
        if (auto* help = dynamic_cast<HelpLayer*>(shown[0])) {
            EXPECT_EQ(help->getPage(), c.detail);
        }
        shown[0]->removeFromParent();
        frames(1);
    }
}

TEST_F(OtherMenu, ADragOverTheRowsOpensNothing)
{
    open();
    ASSERT_TRUE(drag(itemPath(kList, 3), itemPath(kList, 1), 0.3));
    frames(2);
    EXPECT_TRUE(overlays().empty()) << dumpTree();
}

TEST_F(OtherMenu, TheHeaderFollowsTheCurrenciesAndItsPlusButtonsOpenTheirTabs)
{
    open();
    const int coins = value("coin", "user_parameter", "id = 1");
    EXPECT_EQ(labelText("Others[0]/headerBG/title"), "その他");
    EXPECT_EQ(labelText("Others[0]/headerBG/coinBG/coin"), std::to_string(coins));
    EXPECT_EQ(labelText("Others[0]/headerBG/diamondBG/diamond"), std::to_string(diamonds()));
    // What a purchase in an overlay of the menu does to the amounts.
    Common::getInstance()->changeCoin(true, 25);
    Common::getInstance()->changeDiamond(true, 3);
    EXPECT_EQ(labelText("Others[0]/headerBG/coinBG/coin"), std::to_string(coins + 25));
    EXPECT_EQ(labelText("Others[0]/headerBG/diamondBG/diamond"), std::to_string(diamonds()));

    for (const auto& [plus, mode] : {std::pair{"coinBG/coinPlus", 2}, std::pair{"diamondBG/diamondPlus", 1}}) {
        ASSERT_TRUE(tap(std::string("Others[0]/headerBG/") + plus));
        auto shown = overlays();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(static_cast<ShopLayer*>(shown[0])->getMode(), mode);
        shown[0]->removeFromParent();
        frames(1);
    }
}

TEST_F(OtherMenu, ACurrentSpecialStageGivesTheBackgroundAndBackLeadsHome)
{
    Common::getInstance()->mStageType = 2;
    Common::getInstance()->mStageID = 2;
    open();
    EXPECT_NE(find("Others[0]/bg")->getDumpDetail().find("bg/bg_3.png"), std::string::npos) << "special stage 2";
    ASSERT_TRUE(tap("Others[0]/footer/backButton"));
    EXPECT_TRUE(settledOn("Main"));

    // A stage kind without a table: no background, the rest is there.
    Common::getInstance()->mStageType = 0;
    open();
    EXPECT_EQ(tryFind("Others[0]/bg"), nullptr);
    EXPECT_NE(tryFind(kList), nullptr);
}

} // namespace
