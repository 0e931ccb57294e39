// The help overlay against a test server: a page shown only a second after it has loaded, a
// failed page, an address that is not of the web, the ad slot on the home screen only, and a
// close while the page still loads.
#include "game/home/HomeScenario.h"

#include "home/HelpLayer.h"
#include "home/Main.h"
#include "home/Stage.h"
#include "home/WebViewADLayer.h"

#include "engine/ui/WebView.h"

namespace {

class HelpPages : public HomeScenario {
protected:
    void seedMore(const std::string& dir) override
    {
        std::filesystem::create_directories(dir + "pages");
        std::ofstream(dir + "pages/help.html") << "<html><body><p>ヘルプの本文</p></body></html>";
        mPages = std::make_unique<testsupport::TestServer>(dir + "pages");
        writeCsv("helpwebview", {"1,ok," + mPages->url("/help.html"), "2,slow," + mPages->url("/slow?seconds=0.5"),
                                 "3,missing," + mPages->url("/status/404"), "4,file,file:///etc/passwd"});
    }
    void TearDown() override
    {
        mPages.reset();
        HomeScenario::TearDown();
    }
    HelpLayer* openOn(const char* scene, int page)
    {
        if (std::string(scene) == "Main")
            show([] { return Main::createScene(); });
        else
            show([] { return Stage::createScene(); });
        auto* help = HelpLayer::create(page);
        getRunningScene()->getChildren().back()->addChild(help, 109);
        frames(1);
        return help;
    }
    engine::ui::WebView* view() const
    {
        auto found = findAll("WebView");
        return found.empty() ? nullptr : static_cast<engine::ui::WebView*>(found.front());
    }
    bool loaded(double seconds)
    {
        return waitFor([this] { return view() && !view()->isLoading(); }, seconds);
    }

    std::unique_ptr<testsupport::TestServer> mPages;
};

TEST_F(HelpPages, APageShowsASecondAfterItHasLoaded)
{
    openOn("Main", 2);
    ASSERT_NE(view(), nullptr);
    EXPECT_FALSE(view()->isVisible());
    ASSERT_TRUE(loaded(5));
    EXPECT_FALSE(view()->isVisible()) << "not at once";
    advance(0.5);
    EXPECT_FALSE(view()->isVisible());
    advance(0.6);
    ASSERT_TRUE(view()->isVisible());
    EXPECT_EQ(view()->getText(), "slow");
    EXPECT_EQ(labelText("Main[0]/HelpLayer[0]/headerBG/title"), "ヘルプ");
}

TEST_F(HelpPages, AFailedPageLeavesTheFrameEmptyAndBackStillCloses)
{
    Common::getInstance()->mStageType = 1;
    openOn("Stage", 3);
    ASSERT_TRUE(waitFor([this] { return view() == nullptr; }, 5)) << "the web view removes itself";
    EXPECT_NE(tryFind("Stage[0]/HelpLayer[0]/frame"), nullptr);
    ASSERT_TRUE(tap("Stage[0]/HelpLayer[0]/footerBG/backButton"));
    EXPECT_TRUE(findAll("HelpLayer").empty());
}

TEST_F(HelpPages, OnlyWebAddressesAreOpened)
{
    openOn("Main", 4);
    EXPECT_EQ(view(), nullptr);
    EXPECT_TRUE(logContains("has no web address"));
    EXPECT_NE(tryFind("Main[0]/HelpLayer[0]/footerBG/backButton"), nullptr);
}

TEST_F(HelpPages, TheAdSlotComesOnlyOverTheHomeScreen)
{
    openOn("Main", 1);
    auto slots = findAll("WebViewADLayer");
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->getLocalZOrder(), HelpLayer::AD_Z);
    EXPECT_EQ(slots[0]->getParent(), find("Main[0]/HelpLayer[0]"));
    ASSERT_TRUE(loaded(5));
    advance(1.1);
    EXPECT_EQ(view()->getText(), "ヘルプの本文");
    shot("help-page");
    // The slot takes no touch: the back button under it still closes the overlay.
    ASSERT_TRUE(tap("Main[0]/HelpLayer[0]/footerBG/backButton"));
    EXPECT_TRUE(findAll("HelpLayer").empty());

    Common::getInstance()->mStageType = 1;
    openOn("Stage", 1);
    EXPECT_TRUE(findAll("WebViewADLayer").empty());
}

TEST_F(HelpPages, AnAnswerAfterTheOverlayClosedDoesNothing)
{
    // Frames go on while the slow answer is under way, as on a device.
    setWaitForBackgroundTasks(false);
    openOn("Main", 2);
    advance(0.1);
    ASSERT_TRUE(view() && view()->isLoading());
    ASSERT_TRUE(tap("Main[0]/HelpLayer[0]/footerBG/backButton"));
    EXPECT_TRUE(findAll("HelpLayer").empty());
    setWaitForBackgroundTasks(true);
    advance(0.1); // the slow answer has arrived
    EXPECT_TRUE(findAll("WebView").empty());
    EXPECT_EQ(getRunningScene()->getName(), "Main");
}

} // namespace
