// Drawn node kinds headless: sprite sizes from real pictures, the texture loader, label
// measurement with a real font, and the stencil of a clipping node.
#include "engine/scene/SceneFixture.h"

#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// An absolute path, so the machine running the tests must have this font. Without it labels
// measure zero, as the missing-font test shows, and the width checks fail.
const char* kSystemFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

class DrawnNodes : public scenetest::SceneFixture {
protected:
    // A new fixture object is made for each test, so the folder is created anew and its files do
    // not carry over by way of this member.
    testsupport::TempDir mDir{"drawn"};
};

TEST_F(DrawnNodes, SpriteTakesThePicturePixelSizeAndItsRect)
{
    testpng::writePng(mDir.file("hero.png"), 12, 7);
    Sprite* sprite = Sprite::create(mDir.file("hero.png"));
    ASSERT_NE(sprite, nullptr);
    // Before any rect is set the sprite covers the whole picture. Setting a rect below changes the
    // content size to that of the rect, not just the part shown.
    EXPECT_EQ(sprite->getContentSize(), Size(12, 7));
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getWidth(), 12);
    EXPECT_NE(sprite->getTexture()->getSurface(), nullptr);
    EXPECT_EQ(sprite->getDumpDetail(), mDir.file("hero.png"));
    sprite->setTextureRect(Rect(2, 1, 5, 3));
    // Comparing pointers shows that the second sprite shares the texture already loaded under that
    // path, and that narrowing the first sprite's rect did not replace it.
    EXPECT_EQ(sprite->getContentSize(), Size(5, 3));
    // The cache decodes a file once.
    EXPECT_EQ(Sprite::create(mDir.file("hero.png"))->getTexture(), sprite->getTexture());
}

TEST_F(DrawnNodes, MissingOrBrokenPictureGivesAnEmptySpriteAndALogLine)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the sprite reads it.
    std::ofstream(mDir.file("broken.png")) << "not a picture";
    for (const std::string& name : {mDir.file("absent.png"), mDir.file("broken.png")}) {
        // A fresh capture for each name makes both failures log a line of their own; one capture
        // around the loop would let the first cover for the second.
        LogCapture log;
        Sprite* sprite = Sprite::create(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->getContentSize(), Size::ZERO) << name;
        EXPECT_EQ(sprite->getTexture(), nullptr) << name;
        EXPECT_FALSE(log.lines().empty()) << name;
        mScene->addChild(sprite); // still a valid node
    }
}

TEST_F(DrawnNodes, SpriteFrameGivesItsOriginalSize)
{
    testpng::writePng(mDir.file("atlas.png"), 16, 16);
    Texture2D* texture = TextureCache::getInstance()->addImage(mDir.file("atlas.png"));
    ASSERT_NE(texture, nullptr);
    // The frame is a 6 by 5 cut from the atlas, trimmed out of an 8 by 8 original. The sprite
    // reports the original size, so trimming does not alter layout, while its texture rect stays
    // the cut.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(4, 4, 6, 5), false, Vec2(1, 0), Size(8, 8));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "coin_1.png");
    Sprite* sprite = Sprite::createWithSpriteFrameName("coin_1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 4, 6, 5));
    EXPECT_EQ(sprite->getDumpDetail(), "coin_1.png");
    // An unknown frame name still gives a sprite that can be used, with size zero, rather than
    // null.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png")->getContentSize(), Size::ZERO);
}

TEST_F(DrawnNodes, AtlasPropertyListRegistersItsFramesByName)
{
    testpng::writePng(mDir.file("drops.png"), 32, 16);
    // The slots are the frame's name, its x in the atlas and its source width. The source height
    // of 20 differs from the 16 rows in the atlas, so the size check below can tell the two apart.
    const char* frame = "<key>%s</key><dict><key>frame</key><string>{{%d,0},{16,16}}</string>"
                        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                        "<key>sourceSize</key><string>{%d,20}</string></dict>";
    char first[512], second[512];
    // snprintf cuts its output at the buffer's size rather than writing past the end, so a
    // template grown beyond 511 characters would produce a broken list.
    std::snprintf(first, sizeof first, frame, "drop_red.png", 0, 16);
    std::snprintf(second, sizeof second, frame, "drop_blue.png", 16, 18);
    // The list names its picture without a folder, and drops.png is written next to it, so the
    // lookup has to start from the list's own place.
    std::ofstream(mDir.file("drops.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" << first << second
        << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>drops.png</string></dict></dict></plist>";
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(mDir.file("drops.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(mDir.file("drops.plist")));
    SpriteFrame* blue = cache->getSpriteFrameByName("drop_blue.png");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->getRect(), Rect(16, 0, 16, 16));
    Sprite* sprite = Sprite::createWithSpriteFrameName("drop_red.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 20));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 16));

    // The later checks rely on this removal: lost.plist describes drop_red.png again, and a frame
    // left over from here would make it look registered.
    cache->removeSpriteFramesFromFile(mDir.file("drops.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("drop_blue.png"), nullptr);

    // An atlas whose picture is missing, or a file with no frames, registers nothing and says so.
    std::ofstream(mDir.file("lost.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" << first
        << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>lost.png</string></dict></dict></plist>";
    // The first list exists but names a picture that does not; the second list was not written at
    // all. Neither may count as loaded, and both must leave a message from the cache.
    for (const char* broken : {"lost.plist", "missing.plist"}) {
        LogCapture capture;
        cache->addSpriteFramesWithFile(mDir.file(broken));
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(mDir.file(broken))) << broken;
        EXPECT_EQ(cache->getSpriteFrameByName("drop_red.png"), nullptr) << broken;
        EXPECT_TRUE(capture.contains("SpriteFrameCache")) << broken;
    }
}

TEST_F(DrawnNodes, AsyncLoadCompletesOnTheGameThreadInTheNextFrame)
{
    testpng::writePng(mDir.file("late.png"), 3, 9);
    Texture2D* loaded = nullptr;
    int calls = 0, missingCalls = 0;
    // A marker that is not null, compared but not dereferenced. Had it started as null, the check
    // at the end could not tell a callback that passed null from one that wrote nothing.
    Texture2D* missing = reinterpret_cast<Texture2D*>(1);
    TextureCache::getInstance()->addImageAsync(mDir.file("late.png"), [&](Texture2D* texture) {
        ++calls;
        loaded = texture;
    });
    TextureCache::getInstance()->addImageAsync(mDir.file("gone.png"), [&](Texture2D* texture) {
        ++missingCalls;
        missing = texture;
    });
    // Waits until the background work is done, so the zero count that follows proves the callbacks
    // are held back for a frame and not merely late.
    BackgroundTasks::getInstance().waitIdle();
    EXPECT_EQ(calls, 0); // nothing runs off the frame
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(missingCalls, 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getHeight(), 9);
    EXPECT_EQ(missing, nullptr);
    // The loaded texture is also stored in the cache under its path, so it can be looked up
    // afterwards without another load.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(mDir.file("late.png")), loaded);
}

// The decode fails on the worker thread, which leaves the image library's error state in that
// thread; the sanitizer build shows it if the thread does not let go of it.
TEST_F(DrawnNodes, AsyncLoadOfABrokenPictureCallsBackWithNull)
{
    std::ofstream(mDir.file("broken.png")) << "not a picture";
    int calls = 0;
    Texture2D* result = reinterpret_cast<Texture2D*>(1);
    // Set up before the load is requested, so that a message logged from the worker thread is
    // caught as well.
    LogCapture log;
    TextureCache::getInstance()->addImageAsync(mDir.file("broken.png"), [&](Texture2D* texture) {
        ++calls;
        result = texture;
    });
    BackgroundTasks::getInstance().waitIdle();
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, nullptr);
    EXPECT_FALSE(log.lines().empty());
    // A failed load leaves no entry under the path, not even an empty one that a later lookup
    // could take for a picture.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(mDir.file("broken.png")), nullptr);
}

TEST_F(DrawnNodes, LabelMeasuresWithTheFont)
{
    Label* shortText = Label::createWithTTF("ab", kSystemFont, 24);
    Label* longText = Label::createWithTTF("abcdef", kSystemFont, 24);
    Label* twoLines = Label::createWithTTF("ab\nab", kSystemFont, 24);
    EXPECT_GT(shortText->getContentSize().width, 0);
    EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width);
    EXPECT_EQ(twoLines->getStringNumLines(), 2);
    // A label is as wide as its widest line, and both lines here are the same text as the short
    // label; the extra line adds height alone.
    EXPECT_FLOAT_EQ(twoLines->getContentSize().width, shortText->getContentSize().width);
    EXPECT_GT(twoLines->getContentSize().height, shortText->getContentSize().height);

    float before = longText->getContentSize().width;
    longText->enableOutline(Color4B(60, 27, 2, 255), 3);
    // The outline of 3 is added on both the left and the right, so the width grows by 2 * 3 = 6.
    EXPECT_FLOAT_EQ(longText->getContentSize().width, before + 6);
    EXPECT_EQ(longText->getOutlineSize(), 3);
    longText->setString("a");
    // Changing the text measures the label again; one letter with its outline is still narrower
    // than six letters without.
    EXPECT_LT(longText->getContentSize().width, before);
    EXPECT_EQ(longText->getDumpDetail(), "a");
}

TEST_F(DrawnNodes, LabelWrapsToItsDimensionsWidth)
{
    const std::string text = "ネットワークエラーが発生いたしました。";
    Label* free = Label::createWithTTF(text, kSystemFont, 20);
    // The width of 120 sets where lines break, and the height of 0 leaves the height open, so it
    // grows with the number of lines. The text has no spaces, so it must break between characters.
    Label* boxed = Label::createWithTTF(text, kSystemFont, 20, Size(120, 0), TextHAlignment::RIGHT,
                                        TextVAlignment::CENTER);
    EXPECT_EQ(free->getStringNumLines(), 1);
    EXPECT_GT(boxed->getStringNumLines(), 1);
    // With a width given, the label reports that width and not the length of its longest line,
    // which may be shorter.
    EXPECT_EQ(boxed->getContentSize().width, 120);
    for (const auto& line : boxed->getLines())
        EXPECT_LE(boxed->measureLineWidth(line), 120) << line;
    EXPECT_GT(boxed->getContentSize().height, free->getContentSize().height);
    EXPECT_EQ(boxed->getHorizontalAlignment(), TextHAlignment::RIGHT);
}

// A font that cannot be loaded does not make creation fail: the label keeps its text, measures
// zero and names the font in the log.
TEST_F(DrawnNodes, LabelWithAMissingFontKeepsItsTextWithSizeZero)
{
    LogCapture log;
    Label* label = Label::createWithTTF("text", "font/none.ttf", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "text");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_TRUE(log.contains("font/none.ttf"));
}

TEST_F(DrawnNodes, ClippingStencilEntersAndExitsWithItsNode)
{
    std::vector<std::string> journal;
    auto* stencil = scenetest::JournalLayer::create("stencil", &journal);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.05f);
    clip->setInverted(true);
    // The scene is already running, so adding the clipping node enters it at once. As the stencil
    // is not among its children, the node has to pass the hooks on to it itself.
    mScene->addChild(clip);
    EXPECT_EQ(journal, (std::vector<std::string>{"stencil:enter", "stencil:finish"}));
    EXPECT_EQ(stencil->getParent(), nullptr); // not a child
    // Leaving the scene must reach the stencil in the same way, or it would go on counting as
    // running after its node has left.
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(DrawnNodes, ProgressTimerKeepsANegativePercentageAndTheSpriteSize)
{
    testpng::writePng(mDir.file("bar.png"), 40, 6);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(mDir.file("bar.png")));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(-25);
    // The percentage is kept as given and not raised to 0, so callers may read back a value below
    // the range. The size comes from the sprite and does not shrink with the percentage.
    EXPECT_EQ(bar->getPercentage(), -25);
    EXPECT_EQ(bar->getContentSize(), Size(40, 6));
}

} // namespace
