// SpriteFromURL against a loopback server: the picture saved and shown, and the sprites that
// must stay empty (let go early, no answer, an error page, an address without a file name).
#include "CoreFixture.h"
#include "support/TestServer.h"

#include "SpriteFromURL.h"

#include "support/TestPng.h"
#include "engine/base/TaskQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The server answers from mRoot, so a test changes what is downloaded by writing a file there.
// mHolder plays the part of the scene: a sprite has to be added to it before frames() runs, or
// nothing but the pool holds it.
class SpriteFromURLTest : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        fs::create_directories(mRoot.file("apps/copperlantern"));
        testpng::writePng(mRoot.file("apps/copperlantern/banner_news.png"), 60, 20);
        mServer = std::make_unique<testsupport::TestServer>(mRoot.path());
        mHolder = engine::Node::create();
        // A new node belongs to the autorelease pool alone, and frames() clears that pool. This
        // reference keeps the holder alive until TearDown gives it back.
        mHolder->retain();
    }
    void TearDown() override
    {
        mHolder->release();
        engine::HttpClient::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::getInstance().clear();
    }

    // Each pass waits for the background work, runs what that work queued for the game thread,
    // then empties the pool, in that order. It takes several passes because a step run on the game
    // thread may start more background work.
    void frames(int n = 20)
    {
        for (int i = 0; i < n; ++i) {
            engine::BackgroundTasks::getInstance().waitIdle();
            engine::GameThreadQueue::getInstance().drain();
            engine::AutoreleasePool::getInstance().clear();
        }
    }

    // Every picture shown adds one to mShown. gtest builds a new fixture object for each test, so
    // the count starts at 0 each time.
    SpriteFromURL* banner(const std::string& path, const std::string& folder = "SpriteFromURL/")
    {
        return SpriteFromURL::createWithURL(
            mServer->url(path),
            [this](SpriteFromURL* s) {
                EXPECT_NE(s, nullptr);
                ++mShown;
            },
            folder);
    }

    // Declared before mServer, so it is destroyed after it: the folder outlasts the server that
    // reads from it.
    testsupport::TempDir mRoot { "spriteurl" };
    std::unique_ptr<testsupport::TestServer> mServer;
    engine::Node* mHolder = nullptr;
    int mShown = 0;
};

TEST_F(SpriteFromURLTest, SavesThePictureAndShowsItOnce)
{
    SpriteFromURL* sprite = banner("/apps/copperlantern/banner_news.png", "SpriteFromURL");
    mHolder->addChild(sprite);
    EXPECT_EQ(sprite->getDirectory(), writable() + "SpriteFromURL/") << "a closing / is added";
    EXPECT_EQ(sprite->getFilePath(), writable() + "SpriteFromURL/banner_news.png");
    // No frame has run yet, so nothing can have been delivered to this thread.
    EXPECT_EQ(sprite->getTexture(), nullptr) << "empty until the picture arrives";
    frames();
    EXPECT_EQ(mShown, 1);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 60);
    EXPECT_EQ(sprite->getContentSize().height, 20);
    EXPECT_TRUE(fs::exists(writable() + "SpriteFromURL/banner_news.png"));
    // The one reference left is the parent's. A higher count would mean the finished download
    // still holds the sprite.
    EXPECT_EQ(sprite->getReferenceCount(), 1u) << "its own references are dropped again";
}

TEST_F(SpriteFromURLTest, ASecondDownloadOfTheSameNameShowsTheNewFile)
{
    SpriteFromURL* first = banner("/apps/copperlantern/banner_news.png");
    mHolder->addChild(first);
    frames();
    ASSERT_EQ(mShown, 1);
    // Same name, other size: a width of 30 proves the new file is shown, while 60 would mean an
    // old texture came back for that path. The first sprite has to keep its 60.
    testpng::writePng(mRoot.file("apps/copperlantern/banner_news.png"), 30, 30);
    SpriteFromURL* second = banner("/apps/copperlantern/banner_news.png");
    mHolder->addChild(second);
    frames();
    EXPECT_EQ(mShown, 2);
    EXPECT_EQ(second->getContentSize().width, 30);
    EXPECT_EQ(first->getContentSize().width, 60);
}

TEST_F(SpriteFromURLTest, SpritesThatStayEmpty)
{
    // Let go before the answer: the file is written, nothing is shown.
    SpriteFromURL* dropped = banner("/apps/copperlantern/banner_news.png", "early");
    // The pointer is good only up to here. No parent holds the sprite, so it may be gone once
    // frames() clears the pool.
    EXPECT_NE(dropped, nullptr);
    frames();
    EXPECT_EQ(mShown, 0);
    EXPECT_TRUE(fs::exists(writable() + "early/banner_news.png"));

    // An error page is saved like a picture; it is none, so nothing shows.
    SpriteFromURL* missing = banner("/apps/copperlantern/none.png");
    mHolder->addChild(missing);
    frames();
    EXPECT_EQ(mShown, 0);
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_TRUE(fs::exists(writable() + "SpriteFromURL/none.png"));

    // An address ending in "/" has no file name: nothing written, nothing shown.
    SpriteFromURL* folder = banner("/apps/copperlantern/");
    mHolder->addChild(folder);
    // The name part is empty, so directory plus name is just the directory.
    EXPECT_EQ(folder->getFilePath(), folder->getDirectory());
    frames();
    EXPECT_EQ(mShown, 0);
    EXPECT_EQ(folder->getTexture(), nullptr);

    // No answer at all: no file.
    mServer->stop();
    SpriteFromURL* offline = banner("/apps/copperlantern/banner_news.png", "offline");
    mHolder->addChild(offline);
    frames();
    EXPECT_EQ(mShown, 0);
    EXPECT_FALSE(fs::exists(writable() + "offline/banner_news.png"));
    // The failing path has to drop its own references too, leaving only the parent's.
    EXPECT_EQ(offline->getReferenceCount(), 1u);
}

} // namespace
