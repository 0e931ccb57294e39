// The terms popup: the page from the terms server only, the web view shown a second after it
// loaded, no that keeps the popup, and yes that lets the start-up go on.
#include "StartupFixture.h"

#include "AgreementLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"

namespace {

// Drives the start-up against a local server with the terms not yet accepted, so the popup sits on
// the updater. SetUp stores the settings and puts the version and the terms page on the server;
// each test then calls startHub and finds the popup among the updater's children. Going on to Main
// takes two things, a finished resource check and a yes, and the tests bring them about in either
// order.
class AgreementLayerTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        UD::saveInt("AgreementYes", 0);
        UD::saveInt("TutorialID", 1);
        // The stored version equals the served one, so the check ends without an update unless a
        // test serves another version.
        UD::saveString("ResManageVersion", "v1");
        serveVersion("v1", { "csv" });
        writeServed("apps/brask_android/kiyaku.html", "<html><body><h1>利用規約</h1><p>第1条</p></body></html>");
    }

    static AgreementLayer* popup() { return childOf<AgreementLayer>(updater()); }
    // Looks one level below the layer's own children, since the view sits inside one of them; null
    // when none holds it.
    static engine::ui::WebView* webView(AgreementLayer* layer)
    {
        for (engine::Node* child : layer->getChildren())
            if (auto* view = child->getChildByName<engine::ui::WebView*>("webView"))
                return view;
        return nullptr;
    }
};

TEST_F(AgreementLayerTest, OnlyTheTermsServersPagesLoad)
{
    startHub();
    AgreementLayer* layer = popup();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(AgreementLayer::getAgreementURL(), mServer->url("/apps/brask_android/kiyaku.html"));
    // In the fourth address everything before the @ is user information and the host is what
    // follows, so comparing only the leading host and port would wrongly let it through.
    const std::pair<std::string, bool> cases[] = {
        { mServer->url("/apps/brask_android/kiyaku.html"), true },
        { mServer->url("/apps/other.html"), true },
        { "http://evil.example/apps/brask_android/kiyaku.html", false },
        { "http://127.0.0.1:" + std::to_string(mServer->port()) + "@evil.example/", false },
        { "file:///etc/passwd", false },
        { "", false },
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(layer->onWebViewShouldStartLoading(nullptr, url), allowed) << url;
}

TEST_F(AgreementLayerTest, TheTermsShowASecondAfterLoadingAndOnlyYesGoesOn)
{
    startHub();
    AgreementLayer* layer = popup();
    ASSERT_NE(layer, nullptr);
    engine::ui::WebView* view = webView(layer);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runUntil([&] { return !view->isLoading(); }));
    EXPECT_EQ(view->getText(), "利用規約\n\n第1条");
    EXPECT_FALSE(view->isVisible());
    // A second finished load in the first second changes nothing more.
    layer->onWebViewDidFinishLoading(view, view->getURL());
    // 0.8 is still short of the second; the 0.4 after it makes 1.2 and passes it.
    advance(0.8);
    EXPECT_FALSE(view->isVisible());
    advance(0.4);
    EXPECT_TRUE(view->isVisible());

    // The check has ended; the start-up waits on the agreement.
    EXPECT_EQ(running()->getName(), "ResManage");
    auto* no = layer->getChildByName<engine::ui::Button*>("btnNo");
    for (int i = 0; i < 3; ++i)
        tap(no);
    advance(1);
    EXPECT_EQ(popup(), layer);
    EXPECT_EQ(UD::loadInt("AgreementYes"), 0);

    tap(layer->getChildByName("btnYes"));
    EXPECT_EQ(UD::loadInt("AgreementYes"), 1);
    EXPECT_EQ(updater(), nullptr) << "yes after the check: the updater hands over at once";
    ASSERT_TRUE(runUntil([] { return running()->getName() == "Main"; }, 2));
}

TEST_F(AgreementLayerTest, YesBeforeTheCheckEndsWaitsForIt)
{
    // Replaces the v1 served in SetUp, so the stored v1 is now out of date and the csv archive has
    // to be fetched.
    serveVersion("v2", { "csv" });
    serveZip("csv", { { "csv/", "" }, { "csv/a.csv", "a" } });
    startHub();
    AgreementLayer* layer = popup();
    ASSERT_NE(layer, nullptr);
    // Waiting for the loading text makes the yes fall while the update is still running.
    ASSERT_TRUE(runUntil([] { return loadingText().find("読み込み中") != std::string::npos; }));
    tap(layer->getChildByName("btnYes"));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_NE(updater(), nullptr) << "the update goes on";
    ASSERT_TRUE(runUntil([] { return running()->getName() == "Main"; }, 5));
    // The new version is stored, so the early yes did not cut the update short.
    EXPECT_EQ(UD::loadString("ResManageVersion"), "v2");
}

} // namespace
