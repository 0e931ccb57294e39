// The image menu: a tap that begins and ends on an item runs it; one that slides off, a
// hidden item and a touch beside every item do nothing and pass on.
#include "engine/ui/Menu.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemImage.h"

#include <gtest/gtest.h>

using namespace engine;
using Phase = Touch::Phase;

namespace {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
        mScene = Scene::create();
        Director::getInstance()->runWithScene(mScene);
        // No picture on disk: the item takes its size from the content size set below.
        mItem = ui::MenuItemImage::create("none.png", "none_selected.png", [this](Ref*) { ++mRuns; });
        mItem->setContentSize(Size(100, 50));
        mItem->setPosition(300, 300);
        mScene->addChild(ui::Menu::createWithItem(mItem));
        Director::getInstance()->mainLoop(1.0f / 60);
    }
    void TearDown() override { Director::getInstance()->purge(); }
    void touch(Phase phase, float x, float y)
    {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, Vec2(x, y), mScene);
    }

    Scene* mScene = nullptr;
    ui::MenuItemImage* mItem = nullptr;
    int mRuns = 0;
};

TEST_F(MenuTest, ATapOnTheItemRunsItOnce)
{
    touch(Phase::BEGAN, 300, 300);
    EXPECT_TRUE(mItem->isSelected());
    touch(Phase::ENDED, 310, 290);
    EXPECT_FALSE(mItem->isSelected());
    EXPECT_EQ(mRuns, 1);
}

TEST_F(MenuTest, SlidingOffBesideOrHiddenRunsNothing)
{
    touch(Phase::BEGAN, 300, 300);
    touch(Phase::MOVED, 500, 300);
    EXPECT_FALSE(mItem->isSelected());
    touch(Phase::ENDED, 500, 300);
    touch(Phase::BEGAN, 400, 300); // beside the item
    touch(Phase::ENDED, 400, 300);
    mItem->setVisible(false);
    touch(Phase::BEGAN, 300, 300);
    touch(Phase::ENDED, 300, 300);
    EXPECT_EQ(mRuns, 0);
}

} // namespace
