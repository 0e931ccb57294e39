// ui::WebView: the page's plain text, the host of an address, loading against a loopback
// server with its three callbacks, and scrolling by drag.
#include "engine/ui/WebView.h"
#include "engine/base/TaskQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using ui::WebView;

namespace {

const char* kSystemFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

TEST(WebViewText, PlainTextOfHtml)
{
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        { "<html><head><title>T</title><style>p{}</style></head><body>Hello</body></html>", "Hello" },
        { "one<br>two<br/>three<BR />four", "one\ntwo\nthree\nfour" },
        { "<p>first</p><p>second</p>", "first\n\nsecond" },
        { "<h1>Title</h1>\n<p>Body  text\n  wraps</p>", "Title\n\nBody text wraps" },
        { "<div>a</div><div>b</div>", "a\nb" },
        { "<ul><li>x</li><li>y</li></ul>", "x\ny" },
        { "a<br><br>b", "a\n\nb" },
        { "  spaced\t\tout  ", "spaced out" },
        { "<b>bold</b> and <i>it</i>", "bold and it" },
        { "x<script>alert('<p>');</script>y", "xy" },
        { "x<!-- <p>hidden</p> -->y", "xy" },
        { "&lt;tag&gt; &amp; &quot;q&quot; &#39;s&#39;", "<tag> & \"q\" 's'" },
        { "&#x5229;&#29992;&nbsp;x", "利用 x" },
        { "&unknown; &#xZZ; & alone", "&unknown; &#xZZ; & alone" },
        { "&#0;", "\xEF\xBF\xBD" },
        { "<p>利用規約</p><p>第1条（適用）</p>", "利用規約\n\n第1条（適用）" },
        { "text <unfinished", "text" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebView::htmlToText(c.html), c.text) << c.html;
}

TEST(WebViewText, HostOfAnAddress)
{
    struct Case {
        const char* url;
        const char* host;
    };
    const Case cases[] = {
        { "http://127.0.0.1:8080/apps/x.html", "127.0.0.1" },
        { "HTTPS://Example.ORG/path?q=1", "example.org" },
        { "http://example.org", "example.org" },
        { "http://example.org?x", "example.org" },
        { "http://user:pw@evil.example/x", "evil.example" },
        { "http://127.0.0.1:8080@evil.example/x", "evil.example" },
        { "http://[::1]:8080/x", "[::1]" },
        { "http://good.example\\@evil.example/", "" },
        { "http://good example/", "" },
        { "file:///etc/passwd", "" },
        { "javascript:alert(1)", "" },
        { "/relative/path", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebView::getUrlHost(c.url), c.host) << c.url;
}

// A web view in a scene of its own, the server's folder, and what the callbacks heard.
class WebViewLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        mScene = Scene::create();
        mScene->retain();
        mView = WebView::create();
        mView->setContentSize(Size(300, 100));
        mView->setPosition(320, 500); // box (170, 450) .. (470, 550)
        mScene->addChild(mView);
    }
    void TearDown() override
    {
        HttpClient::destroyInstance();
        GameThreadQueue::getInstance().drain();
        mScene->release();
        AutoreleasePool::getInstance().clear();
    }

    void listen(WebView* view)
    {
        view->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            mEvents.push_back("start " + url);
            return mAllow;
        });
        view->setOnDidFinishLoading([this](WebView*, const std::string& url) { mEvents.push_back("finish " + url); });
        view->setOnDidFailLoading([this](WebView*, const std::string& url) { mEvents.push_back("fail " + url); });
    }

    // Frames until `done`: background transfers finish, then their completions run.
    bool runUntil(const std::function<bool()>& done, int frames = 60)
    {
        for (int i = 0; i < frames && !done(); ++i) {
            BackgroundTasks::getInstance().waitIdle();
            GameThreadQueue::getInstance().drain();
        }
        return done();
    }
    void settle(int frames = 10)
    {
        runUntil([] { return false; }, frames);
    }

    void writePage(const std::string& name, const std::string& html)
    {
        std::ofstream(mDir.file(name), std::ios::binary) << html;
    }

    void touch(Touch::Phase phase, float x, float y)
    {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 1, Vec2(x, y), mScene);
    }

    testsupport::TempDir mDir { "webview" };
    Scene* mScene = nullptr;
    WebView* mView = nullptr;
    std::vector<std::string> mEvents;
    bool mAllow = true;
};

TEST_F(WebViewLoad, ShowsThePageTextAndFinishesOnTheGameThread)
{
    writePage("page.html", "<html><body><p>Terms</p>line<br>two</body></html>");
    testsupport::TestServer server(mDir.path());
    const std::string url = server.url("/page.html");

    mView->loadURL(url);
    listen(mView); // set after the load, as callers do; they still hear it
    EXPECT_TRUE(mEvents.empty()) << "nothing runs inside loadURL";
    EXPECT_TRUE(mView->isLoading());

    ASSERT_TRUE(runUntil([&] { return mEvents.size() == 2; }));
    EXPECT_EQ(mEvents, (std::vector<std::string> { "start " + url, "finish " + url }));
    EXPECT_EQ(mView->getText(), "Terms\n\nline\ntwo");
    EXPECT_EQ(mView->getTextLabel()->getString(), "Terms\n\nline\ntwo");
    EXPECT_FALSE(mView->isLoading());
    EXPECT_EQ(mView->getURL(), url);
}

TEST_F(WebViewLoad, FailuresKeepTheTextAndCallFail)
{
    writePage("page.html", "<p>kept</p>");
    testsupport::TestServer server(mDir.path());
    listen(mView);
    mView->loadURL(server.url("/page.html"));
    ASSERT_TRUE(runUntil([&] { return mEvents.size() == 2; }));

    testsupport::TestServer gone(mDir.path());
    const std::string nobodyListens = gone.url("/page.html");
    gone.stop();
    const std::vector<std::string> failing
        = { server.url("/status/404"), server.url("/status/500"), server.url("/drop"), nobodyListens };
    for (const std::string& url : failing) {
        mEvents.clear();
        mView->loadURL(url);
        ASSERT_TRUE(runUntil([&] { return mEvents.size() == 2; })) << url;
        EXPECT_EQ(mEvents[1], "fail " + url);
        EXPECT_EQ(mView->getText(), "kept") << url;
        EXPECT_FALSE(mView->isLoading());
    }
}

TEST_F(WebViewLoad, ARefusedLoadSendsNothingAndCallsNothingMore)
{
    writePage("page.html", "<p>never shown</p>");
    testsupport::TestServer server(mDir.path());
    listen(mView);
    mAllow = false;
    const std::string url = server.url("/page.html");
    mView->loadURL(url);
    settle();
    EXPECT_EQ(mEvents, std::vector<std::string> { "start " + url });
    EXPECT_EQ(mView->getText(), "");
    EXPECT_FALSE(mView->isLoading());
}

TEST_F(WebViewLoad, ANewerLoadMakesTheOlderAnswerGoUnheard)
{
    writePage("page.html", "<p>second</p>");
    testsupport::TestServer server(mDir.path());
    listen(mView);
    mView->loadURL(server.url("/slow?seconds=0.3"));
    settle(1); // the slow request is on its way
    mView->loadURL(server.url("/page.html"));
    settle(30);
    ASSERT_FALSE(mEvents.empty());
    EXPECT_EQ(
        std::count_if(mEvents.begin(), mEvents.end(), [](const std::string& e) { return e.rfind("finish", 0) == 0; }),
        1);
    EXPECT_EQ(mEvents.back(), "finish " + server.url("/page.html"));
    EXPECT_EQ(mView->getText(), "second");
}

TEST_F(WebViewLoad, AnswerAfterTheViewIsGoneDoesNothing)
{
    testsupport::TestServer server(mDir.path());
    auto* view = WebView::create();
    view->retain();
    listen(view);
    view->loadURL(server.url("/slow?seconds=0.2"));
    settle(1);
    ASSERT_EQ(mEvents.size(), 1u); // asked, request sent
    view->release();
    AutoreleasePool::getInstance().clear();
    settle(20);
    EXPECT_EQ(mEvents.size(), 1u);
}

TEST_F(WebViewLoad, DragScrollsWithinTheText)
{
    std::string html;
    for (int i = 0; i < 30; ++i)
        html += "line " + std::to_string(i) + "<br>";
    writePage("long.html", html);
    testsupport::TestServer server(mDir.path());
    mView->setTextFont(kSystemFont, 16);
    listen(mView);
    mView->loadURL(server.url("/long.html"));
    ASSERT_TRUE(runUntil([&] { return mEvents.size() == 2; }));
    const float max = mView->getMaxScrollOffset();
    ASSERT_GT(max, 200.f) << "thirty lines overflow a 100-point box";
    EXPECT_EQ(mView->getScrollOffset(), 0.f);

    touch(Touch::Phase::BEGAN, 300, 470);
    touch(Touch::Phase::MOVED, 300, 530); // up by 60
    EXPECT_FLOAT_EQ(mView->getScrollOffset(), 60.f);
    touch(Touch::Phase::MOVED, 300, 500); // back down by 30
    EXPECT_FLOAT_EQ(mView->getScrollOffset(), 30.f);
    touch(Touch::Phase::MOVED, 300, 100); // far down: stops at the top
    EXPECT_EQ(mView->getScrollOffset(), 0.f);
    touch(Touch::Phase::ENDED, 300, 100);

    mView->setScrollOffset(max + 500);
    EXPECT_EQ(mView->getScrollOffset(), max);

    // Hidden, it takes no touch.
    mView->setScrollOffset(0);
    mView->setVisible(false);
    touch(Touch::Phase::BEGAN, 300, 470);
    touch(Touch::Phase::MOVED, 300, 530);
    touch(Touch::Phase::ENDED, 300, 530);
    EXPECT_EQ(mView->getScrollOffset(), 0.f);
}

} // namespace
