// The window's pieces that need no display: mouse-to-design mapping under show-all, the
// display probe, and the screenshot written when a run stops.

#include "RenderFixture.h"

#include "engine/platform/GLView.h"
#include "engine/platform/HeadlessFrameSource.h"
#include "engine/render/ScreenshotAtStop.h"
#include "engine/render/WindowFrontEnd.h"
#include "engine/render/WindowView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::render::test {
namespace {

using ShowAllMapping = scenetest::PoolDrained<>;

// Show-all takes the smaller of the two window-to-design ratios and centres the picture, so a
// click loses the border, is divided by the scale and has its y turned over, as window rows run
// down and design points run up.
TEST_F(ShowAllMapping, WindowPixelsBecomeDesignPoints)
{
    struct Case {
        const char* name;
        Size window;
        Vec2 click;
        bool onPicture;
        Vec2 design;
    };
    // In the wide window the scale is min(1000 / 640, 1136 / 1136) = 1, so click (819, 1135)
    // becomes (819 - 180, 1136 - 1135) = (639, 1). At half size (80, 142) becomes (160, 1136 -
    // 284) = (160, 852).
    const Case cases[] = {
        // Wider than the design: borders left and right, 180 px each.
        { "wide, top-left of the picture", { 1000, 1136 }, { 180, 0 }, true, { 0, 1136 } },
        { "wide, centre", { 1000, 1136 }, { 500, 568 }, true, { 320, 568 } },
        { "wide, near the bottom-right", { 1000, 1136 }, { 819, 1135 }, true, { 639, 1 } },
        { "wide, left border pulled onto the edge", { 1000, 1136 }, { 100, 568 }, false, { 0, 568 } },
        // Taller: borders above and below, 568 px each.
        { "tall, top of the picture", { 640, 2272 }, { 320, 568 }, true, { 320, 1136 } },
        { "tall, bottom border", { 640, 2272 }, { 320, 2000 }, false, { 320, 0 } },
        // Half size: every pixel is two points.
        { "half size", { 320, 568 }, { 80, 142 }, true, { 160, 852 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLView* view = GLView::createHeadless("test", c.window);
        view->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
        // A click on a border still maps to a point, pulled onto the nearest edge, so this
        // separate answer is what tells it from a real click on that edge.
        EXPECT_EQ(WindowView::isOnPicture(*view, c.click), c.onPicture);
        Vec2 design = WindowView::windowToDesign(*view, c.click);
        EXPECT_NEAR(design.x, c.design.x, 0.01);
        EXPECT_NEAR(design.y, c.design.y, 0.01);
    }
}

// The wheel zooms what a pinch zooms: a notch up spreads two fingers by a tenth.
TEST(WheelPinch, ANotchZoomsByATenthAboutThePointer)
{
    auto* director = Director::getInstance();
    director->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
    auto* scene = Scene::create();
    director->runWithScene(scene);
    auto* view = ui::ScrollView::create(Size(640, 1136));
    view->setContentSize(Size(2000, 3000));
    // The limits leave room for both zooms below, 1.1 and about 0.909; a tighter limit would clamp
    // the result and hide the factor.
    view->setMinScale(0.3f);
    view->setMaxScale(2.0f);
    scene->addChild(view);
    director->mainLoop(1.0f / 60);
    // This queues the touches of the pinch; the view zooms when the dispatcher delivers them to
    // the scene in the next call.
    WindowView::queueWheelPinch(Vec2(320, 568), 1);
    director->getEventDispatcher()->dispatchQueuedTouches(scene);
    EXPECT_NEAR(view->getZoomScale(), 1.1f, 1e-5);
    WindowView::queueWheelPinch(Vec2(100, 100), -2);
    director->getEventDispatcher()->dispatchQueuedTouches(scene);
    // Notches multiply rather than add: two notches down divide by 1.1 twice, giving 1.1 / 1.21 =
    // 0.909, where subtracting two tenths would give 0.9.
    EXPECT_NEAR(view->getZoomScale(), 1.1f / 1.21f, 1e-5);
    EXPECT_EQ(view->getTouchCount(), 0u) << "both fingers are lifted";
    // This test has no fixture to clean up after it, so it must clear the shared Director itself.
    director->purge();
}

// Puts SDL_VIDEODRIVER back as it was, so no later test in this process sees ours.
class VideoDriverRestored {
public:
    // The value is copied into a string because the pointer from getenv may no longer hold the old
    // text once setenv has changed the variable.
    VideoDriverRestored()
    {
        const char* value = std::getenv("SDL_VIDEODRIVER");
        if (value)
            mSaved = value;
    }
    ~VideoDriverRestored()
    {
        if (mSaved)
            setenv("SDL_VIDEODRIVER", mSaved->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

private:
    // Empty means the variable was not set at all, which differs from being set to an empty
    // string; the destructor then unsets it.
    std::optional<std::string> mSaved;
};

TEST(DisplayProbe, OffscreenAndDummyDriversAreNoDisplay)
{
    // Must come before the first setenv, or the value saved would be the test's own.
    VideoDriverRestored restore;
    for (const char* driver : { "offscreen", "dummy" }) {
        SCOPED_TRACE(driver);
        setenv("SDL_VIDEODRIVER", driver, 1);
        EXPECT_FALSE(WindowFrontEnd::isDisplayAvailable());
    }
}

using ScreenshotAtStopTest = RenderFixture;

TEST_F(ScreenshotAtStopTest, WritesWhenTheRunStopsAndReportsFailure)
{
    mScene->addChild(solidSprite(10, 10, Color4B(255, 0, 0, 255), 0, 0));
    Director::getInstance()->runWithScene(mScene);
    // The second path lies in a folder that does not exist, so writing the picture fails there and
    // the result must be false, with no file left behind.
    for (const bool writable : { true, false }) {
        SCOPED_TRACE(writable);
        std::string path = mDir.path() + (writable ? "end.png" : "missing/end.png");
        ScreenshotAtStop source(std::make_unique<HeadlessFrameSource>(0.05), path);
        float dt = 0;
        int frames = 0;
        // While frames keep coming there is no result; the call that returns false is the one that
        // takes the picture. A limit of 0.05 s at 1/60 s a frame allows three frames.
        while (source.nextFrame(true, dt)) {
            EXPECT_FALSE(source.getResult().has_value());
            Director::getInstance()->mainLoop(dt);
            ++frames;
        }
        EXPECT_EQ(frames, 3);
        // Having no result yet and having failed are different states, so presence is asserted
        // before the value is read.
        ASSERT_TRUE(source.getResult().has_value());
        EXPECT_EQ(*source.getResult(), writable);
        EXPECT_EQ(std::filesystem::exists(path), writable);
    }
}

TEST_F(ScreenshotAtStopTest, WritesInTheFrameTheGameEnds)
{
    Sprite* sprite = solidSprite(10, 10, Color4B(255, 0, 0, 255), 0, 0);
    mScene->addChild(sprite);
    Director* director = Director::getInstance();
    director->runWithScene(mScene);
    std::string path = mDir.path() + "end.png";
    {
        // The inner block destroys the source before the render callback is checked at the end. No
        // time limit is given, so the stop has to come from the Director.
        ScreenshotAtStop source(std::make_unique<HeadlessFrameSource>(), path);
        float dt = 0;
        ASSERT_TRUE(source.nextFrame(true, dt));
        director->mainLoop(dt);
        EXPECT_FALSE(source.getResult().has_value());
        // The game ends from a timer; the picture is that frame's, the sprite moved in it.
        mScene->scheduleOnce(
            [sprite, director](float) {
                sprite->setPosition(100, 100);
                director->end();
            },
            0, "end");
        // nextFrame is not called again, so the picture must be taken from within mainLoop. The
        // condition tests whether a result is present, not whether it is true, and the count of 3
        // keeps a missing result from looping for good.
        for (int i = 0; i < 3 && !source.getResult(); ++i)
            director->mainLoop(dt);
        ASSERT_EQ(source.getResult(), std::optional<bool>(true));
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    // The square covers 100 to 109 after the move and covered 0 to 9 before it, so these two
    // pixels show that the frame was drawn after the timer had run.
    EXPECT_TRUE(isColor(SoftwareRenderer::getInstance().getPixel(105, 105), 255, 0, 0));
    EXPECT_FALSE(isColor(SoftwareRenderer::getInstance().getPixel(5, 5), 255, 0, 0));
    // Gone with the source: the Director's render callback is what it was.
    EXPECT_FALSE(director->getRenderCallback());
}

} // namespace
} // namespace engine::render::test
