// The banner pager on the home screen and the other menu: the 15 s turn, a swipe, where each
// banner leads, a drag that ends off its banner, and the news picture before and after it came.
#include "game/home/ExtrasScenario.h"

#include "home/BannerLayer.h"
#include "home/Main.h"
#include "home/Others.h"

#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"

namespace {

class BannerPager : public ExtrasScenario {
protected:
    void openHome() { show([] { return Main::createScene(); }); }
    engine::ui::PageView* pager(const std::string& screen = "Main[0]") const
    {
        return dynamic_cast<engine::ui::PageView*>(find(screen + "/banner/#107"));
    }
    std::string banner(std::size_t page, const std::string& name, const std::string& screen = "Main[0]") const
    {
        engine::Node* found = pager(screen)->getPages().at(page)->getChildByName(name);
        return found ? engine::NodePath::pathOf(getRunningScene(), found) : "(no banner " + name + ")";
    }
    // A horizontal stroke across the pager's middle.
    void swipe(float fromX, float toX) { drag(fromX, 150, toX, 150, 0.3); }
};

TEST_F(BannerPager, TheTimerTurnsThePagesAndGoesOnFromASwipe)
{
    openHome();
    auto* pages = pager();
    ASSERT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getParent()->getLocalZOrder(), Main::OVERLAY_Z);
    EXPECT_EQ(pages->getPosition(), engine::Vec2(320, 100));
    shot("home-with-banners");
    const std::vector<long> seen = {0, 1, 0};
    for (long expected : seen) {
        EXPECT_EQ(pages->getCurrentPageIndex(), expected);
        advance(15.0);
    }

    // A swipe to the second page; the timer goes on from there, back to the first.
    openHome();
    pages = pager();
    advance(1);
    // From the gacha banner: the swipe turns the page and opens nothing.
    swipe(600, 100);
    advance(0.5);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(getRunningScene()->getName(), "Main");
    advance(14);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

TEST_F(BannerPager, TheSpecialBannerOpensTheSpecialListWhateverWasStored)
{
    openHome();
    ASSERT_EQ(Common::getInstance()->mStageType, 1);
    forgetSounds();
    ASSERT_TRUE(tap(banner(0, "special")));
    EXPECT_TRUE(heard("se_touch"));
    ASSERT_TRUE(settledOn("Stage"));
    EXPECT_EQ(Common::getInstance()->mStageType, 2);
    EXPECT_EQ(labelText("Stage[0]/headerBG/title"), "スペシャルステージ");
}

TEST_F(BannerPager, ADragThatEndsOffTheGachaBannerOpensNothing)
{
    openHome();
    const std::string gacha = banner(0, "gacha");
    ASSERT_TRUE(isPressable(gacha));
    drag(480, 150, 480, 500, 0.3);
    advance(1.2);
    EXPECT_EQ(getRunningScene()->getName(), "Main");
    EXPECT_EQ(pager()->getCurrentPageIndex(), 0);
    ASSERT_TRUE(tap(gacha));
    EXPECT_TRUE(settledOn("Gacha"));
}

TEST_F(BannerPager, TheArenaBannerOnTheSecondPageOfTheOtherMenu)
{
    show([] { return Others::createScene(); });
    EXPECT_EQ(pager("Others[0]")->getPosition(), engine::Vec2(320, 0));
    static_cast<BannerLayer*>(find("Others[0]/banner"))->updateBannerScroll(0);
    advance(0.5);
    EXPECT_EQ(pager("Others[0]")->getCurrentPageIndex(), 1);
    // Offline the news picture never comes: its place opens nothing.
    EXPECT_EQ(find(banner(1, "news", "Others[0]"))->getContentSize(), engine::Size(0, 0));
    tapAt(480, 50);
    advance(1.2);
    EXPECT_EQ(getRunningScene()->getName(), "Others");
    ASSERT_TRUE(tap(banner(1, "arena", "Others[0]")));
    EXPECT_TRUE(settledOn("Arena"));
}

// With the ad server there, the news picture arrives and leads to the help page.
class NewsBanner : public BannerPager {
protected:
    bool offline() const override { return false; }
};

TEST_F(NewsBanner, TheDownloadedPictureLeadsToTheHelpHost)
{
    openHome();
    const std::string news = banner(1, "news");
    ASSERT_TRUE(waitFor([&] { return find(news)->getContentSize().width > 0; }, 5)) << "the picture came";
    EXPECT_TRUE(std::filesystem::exists(mDir + "SpriteFromURL/banner_news.png"));
    advance(15.5);
    ASSERT_EQ(pager()->getCurrentPageIndex(), 1);
    shot("news-banner");
    ASSERT_TRUE(tap(news));
    EXPECT_TRUE(settledOn("MainSub"));
}

} // namespace
