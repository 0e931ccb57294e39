// Frame animation on a sprite and progress actions on a bar.
#include "engine/scene/Animation.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Actions.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Drives Animate on a sprite and the progress actions on a bar by stepping the Director's action
// manager by hand, 1/60 s at a time, without a running scene. The fixture writes three coin
// pictures and one still picture to a temporary directory and builds the frames and the sprite
// from them. Tests queue an action, step some frames, then ask which coin frame the sprite holds.
// The manager outlives a test, so teardown has to empty it.
constexpr float kFrame = 1.0f / 60.0f;

class ActionAnimate : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            const std::string path = mDir.file("coin" + std::to_string(i) + ".png");
            testpng::writePng(path, 10 + i, 10, {.red = static_cast<uint8_t>(i)});
            Texture2D* texture = Texture2D::createWithFile(path);
            ASSERT_NE(texture, nullptr);
            mFrames.push_back(SpriteFrame::createWithTexture(texture, Rect(0, 0, 10.0f + static_cast<float>(i), 10)));
        }
        writeOriginal();
    }
    void writeOriginal()
    {
        testpng::writePng(mDir.file("still.png"), 30, 30);
        mSprite = Sprite::create(mDir.file("still.png"));
        mSprite->retain();
    }
    // The actions go first, while their target is still held; then the sprite's own reference and
    // the pooled objects are dropped.
    void TearDown() override
    {
        manager()->removeAllActions();
        mSprite->release();
        AutoreleasePool::getInstance().clear();
    }
    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            manager()->update(kFrame);
    }
    // Compares frame pointers, not contents. The still picture is none of the three, so -1 means
    // that the sprite shows its original.
    int shownFrame() const
    {
        for (std::size_t i = 0; i < mFrames.size(); ++i) {
            if (mSprite->getSpriteFrame() == mFrames[i])
                return static_cast<int>(i);
        }
        return -1;
    }

    testsupport::TempDir mDir{"animate"};
    // Plain pointers without a retain: they rely on the pool not being cleared before TearDown.
    std::vector<SpriteFrame*> mFrames;
    Sprite* mSprite = nullptr;
};

TEST_F(ActionAnimate, ShowsEachFrameForItsDelayAndKeepsTheLastOne)
{
    Animation* animation = Animation::create(mFrames, 0.1f, 2);
    manager()->addAction(Animate::create(animation), mSprite, false);
    std::vector<int> shown;
    for (int i = 0; i < 36; ++i) {
        frames(1);
        shown.push_back(shownFrame());
    }
    // 6 frames of 1/60 s per picture, two loops of three pictures.
    std::vector<int> expected;
    for (int loop = 0; loop < 2; ++loop) {
        for (int picture = 0; picture < 3; ++picture)
            expected.insert(expected.end(), 6, picture);
    }
    expected[5] = 1; // the 6th frame reaches 0.1 s exactly: the next picture shows
    expected[11] = 2;
    expected[17] = 0;
    expected[23] = 1;
    expected[29] = 2;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(mSprite), 0u);
    // Coin i is 10 + i wide, so the last picture, coin 2, gives 12 x 10.
    EXPECT_EQ(mSprite->getContentSize(), Size(12, 10));
}

TEST_F(ActionAnimate, RestoresTheOriginalPictureWhenAskedTo)
{
    // At 0.05 s a picture lasts 3 frames and the run 9. Frame 5 is inside the second picture;
    // frame 10 is past the end.
    Animation* animation = Animation::create(mFrames, 0.05f);
    animation->setRestoreOriginalFrame(true);
    manager()->addAction(Animate::create(animation), mSprite, false);
    frames(5);
    EXPECT_EQ(shownFrame(), 1);
    frames(5);
    EXPECT_EQ(shownFrame(), -1);
    EXPECT_EQ(mSprite->getContentSize(), Size(30, 30));
}

TEST_F(ActionAnimate, SpinRepeatedForeverKeepsCycling)
{
    Animation* animation = Animation::create(mFrames, 0.05f);
    manager()->addAction(RepeatForever::create(Animate::create(animation)), mSprite, false);
    // The extra frame avoids checking on a cycle boundary. Frame 91 is the first of cycle 11, and
    // three more reach 4/60 s, past the 0.05 s change to picture 1.
    frames(9 * 10 + 1); // 10 cycles of 0.15 s and a frame
    EXPECT_EQ(shownFrame(), 0);
    frames(3);
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(mSprite), 1u);
}

TEST_F(ActionAnimate, ProgressActionsDriveTheBarsPercentage)
{
    ProgressTimer* bar = ProgressTimer::create(mSprite);
    // From -90 to 40 is 130, so half way gives -90 + 65 = -25. The negative start is not clamped
    // to 0.
    bar->setPercentage(-90);
    float atHalf = 0;
    manager()->addAction(Sequence::create(ProgressTo::create(0.5f, 40), CallFunc::create([&] { atHalf = bar->getPercentage(); }),
                                          ProgressFromTo::create(0.5f, 100, 0), nullptr),
                         bar, false);
    frames(15);
    EXPECT_NEAR(bar->getPercentage(), -25, 0.01);
    frames(15);
    EXPECT_EQ(atHalf, 40);
    EXPECT_NEAR(bar->getPercentage(), 100, 0.01); // the second bar starts in the same frame
    frames(1);
    EXPECT_NEAR(bar->getPercentage(), 100 - 100.0 / 30, 0.01);
    frames(29);
    EXPECT_EQ(bar->getPercentage(), 0);
}

} // namespace
