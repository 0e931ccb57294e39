// The zoomable scroll view: one finger drags within the content, two pinch within the zoom
// limits, and the delegate hears of both.
#include "engine/ui/ScrollView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;
using Phase = Touch::Phase;

namespace {

class ScrollViewTest : public ::testing::Test, public ui::ScrollViewDelegate {
protected:
    void SetUp() override
    {
        Director::getInstance()->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
        mScene = Scene::create();
        Director::getInstance()->runWithScene(mScene);
        mView = ui::ScrollView::create(Size(400, 300));
        mView->setPosition(100, 100);
        mView->setContentSize(Size(1000, 800));
        mView->setMinScale(0.5f);
        mView->setMaxScale(2.0f);
        mView->setBounceable(false);
        mView->setDelegate(this);
        mScene->addChild(mView);
        Director::getInstance()->mainLoop(1.0f / 60);
    }
    void TearDown() override { Director::getInstance()->purge(); }
    void scrollViewDidScroll(ui::ScrollView*) override { ++mScrolls; }
    void scrollViewDidZoom(ui::ScrollView*) override { ++mZooms; }
    void touch(Phase phase, int id, float x, float y)
    {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, Vec2(x, y), mScene);
    }

    Scene* mScene = nullptr;
    ui::ScrollView* mView = nullptr;
    int mScrolls = 0;
    int mZooms = 0;
};

TEST_F(ScrollViewTest, OneFingerDragsAndStopsAtTheEdges)
{
    mView->setContentOffset(Vec2(-100, -100));
    touch(Phase::BEGAN, 0, 200, 200);
    EXPECT_TRUE(mView->isDragging());
    touch(Phase::MOVED, 0, 150, 230);
    EXPECT_EQ(mView->getContentOffset(), Vec2(-150, -70));
    EXPECT_TRUE(mView->isTouchMoved());
    touch(Phase::MOVED, 0, 400, 400); // past the top-left corner of the content
    EXPECT_EQ(mView->getContentOffset(), Vec2(0, 0));
    touch(Phase::MOVED, 0, -900, -900);
    EXPECT_EQ(mView->getContentOffset(), Vec2(-600, -500)) << "the content still covers the view";
    touch(Phase::ENDED, 0, -900, -900);
    EXPECT_FALSE(mView->isDragging());
    EXPECT_GE(mScrolls, 4);

    touch(Phase::BEGAN, 0, 50, 50); // outside the view
    EXPECT_FALSE(mView->isDragging());
    touch(Phase::ENDED, 0, 50, 50);
}

TEST_F(ScrollViewTest, TwoFingersPinchAboutTheirMiddleWithinTheLimits)
{
    mView->setContentOffset(Vec2(-200, -200));
    touch(Phase::BEGAN, 0, 250, 250);
    touch(Phase::BEGAN, 1, 350, 250);
    EXPECT_FALSE(mView->isDragging()) << "two fingers pinch";
    touch(Phase::MOVED, 1, 400, 250); // 100 -> 150 apart
    EXPECT_FLOAT_EQ(mView->getZoomScale(), 1.5f);
    // The content point under the middle stays there (up to the moved finger's half).
    touch(Phase::MOVED, 0, 100, 250); // 300 apart: capped at 2.0
    EXPECT_FLOAT_EQ(mView->getZoomScale(), 2.0f);
    touch(Phase::MOVED, 0, 390, 250); // 10 apart: capped at 0.5
    EXPECT_FLOAT_EQ(mView->getZoomScale(), 0.5f);
    touch(Phase::ENDED, 0, 390, 250);
    touch(Phase::ENDED, 1, 400, 250);
    EXPECT_GE(mZooms, 3);
    // Zoomed out to 500 x 400 the content still covers the 400 x 300 view.
    Vec2 offset = mView->getContentOffset();
    EXPECT_EQ(mView->minContainerOffset(), Vec2(-100, -100));
    EXPECT_TRUE(offset.x >= -100 && offset.x <= 0 && offset.y >= -100 && offset.y <= 0) << offset.x << "," << offset.y;
}

TEST_F(ScrollViewTest, ZoomAboutTheCentreAndAnAnimatedOffset)
{
    mView->setContentOffset(Vec2(-300, -250));
    mView->setZoomScale(2.0f);
    // The content point (500, 400) was at the view's centre (200, 150) and stays there.
    EXPECT_EQ(mView->getContentOffset(), Vec2(-800, -650));
    mView->setContentOffset(Vec2(-100, -100), true);
    EXPECT_EQ(mView->getContentOffset(), Vec2(-800, -650)) << "moves over the next frames";
    for (int i = 0; i < 12; ++i)
        Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(mView->getContentOffset(), Vec2(-100, -100));
}

} // namespace
