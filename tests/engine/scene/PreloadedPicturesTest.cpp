// Pictures decoded ahead of a start's screens: the texture cache takes them as its own decode
// would have made them, and never one whose file has changed since it was decoded.
#include "engine/platform/PreloadedPictures.h"
#include "engine/base/Log.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

class PreloadedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { pictures.stop(); }
    void TearDown() override { pictures.stop(); }

    static Color4B colourOf(Texture2D* texture) { return texture ? texture->getPixel(1, 1) : Color4B(0, 0, 0, 0); }
    static bool same(const Color4B& a, const testpng::Rgba& b)
    {
        return a.r == b.red && a.g == b.green && a.b == b.blue && a.a == b.alpha;
    }

    PreloadedPictures& pictures = PreloadedPictures::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    testsupport::TempDir dir { "preloaded" };
};

TEST_F(PreloadedPicturesTest, ListedPicturesServeTheCacheAndChangedFilesAreDecodedAgain)
{
    const testpng::Rgba red { 200, 10, 10, 255 }, green { 10, 200, 10, 255 }, blue { 10, 10, 200, 128 };
    const std::string kept = dir.file("kept.png"), changed = dir.file("changed.png"),
                      replaced = dir.file("replaced.png");
    const std::string broken = dir.file("broken.png");
    ASSERT_TRUE(testpng::writePng(kept, 4, 3, red));
    ASSERT_TRUE(testpng::writePng(changed, 4, 3, red));
    ASSERT_TRUE(testpng::writePng(replaced, 4, 3, red));
    std::ofstream(broken) << "not a picture";

    pictures.start({ kept, changed, replaced, broken, dir.file("absent.png") }, 2);
    pictures.waitUntilDecoded();
    // Rewritten in place (another size) and replaced by a new file of the same size.
    ASSERT_TRUE(testpng::writePng(changed, 5, 3, green));
    ASSERT_TRUE(testpng::writePng(dir.file("new.png"), 4, 3, blue));
    std::filesystem::rename(dir.file("new.png"), replaced);

    Texture2D* keptTexture = cache->addImage(kept);
    ASSERT_NE(keptTexture, nullptr);
    EXPECT_EQ(keptTexture->getWidth(), 4);
    EXPECT_TRUE(same(colourOf(keptTexture), red));
    Texture2D* changedTexture = cache->addImage(changed);
    ASSERT_NE(changedTexture, nullptr);
    EXPECT_EQ(changedTexture->getWidth(), 5);
    EXPECT_TRUE(same(colourOf(changedTexture), green));
    EXPECT_TRUE(same(colourOf(cache->addImage(replaced)), blue));

    // A file that does not decode says so as it always did.
    LogCapture log;
    EXPECT_EQ(cache->addImage(broken), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot decode"), std::string::npos) << log.lines()[0];
}

TEST_F(PreloadedPicturesTest, APictureNoThreadHasReachedIsDecodedByTheOneAsking)
{
    const testpng::Rgba colour { 1, 2, 3, 255 };
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back(dir.file("p" + std::to_string(i) + ".png"));
        ASSERT_TRUE(testpng::writePng(files.back(), 64, 64, colour));
    }
    // One thread over the list, asked from its end first: whatever the thread has reached.
    pictures.start(files, 1);
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        SCOPED_TRACE(*it);
        EXPECT_TRUE(same(colourOf(cache->addImage(*it)), colour));
    }
}

TEST_F(PreloadedPicturesTest, TheFilesAskedForAreNotedOnceInTheOrderFirstAsked)
{
    const std::string first = dir.file("first.png"), second = dir.file("second.png");
    ASSERT_TRUE(testpng::writePng(first, 2, 2));
    ASSERT_TRUE(testpng::writePng(second, 2, 2));
    pictures.start({ second }, 1);
    cache->addImage(first);
    cache->addImage(second);
    cache->addImage(first);
    std::vector<std::string> asked = pictures.getAsked();
    asked.erase(std::remove_if(asked.begin(), asked.end(),
                    [&](const std::string& path) { return path.rfind(dir.path(), 0) != 0; }),
        asked.end());
    EXPECT_EQ(asked, (std::vector<std::string> { first, second }));
}

} // namespace
