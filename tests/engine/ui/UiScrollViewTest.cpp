// ui::UiScrollView, the widget scroll view: the inner container's size and place, the cut to the box for touches, the
// drag along its direction and the scroll to the right end at constant speed.
#include "WidgetScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/UiScrollView.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

using namespace engine;
using ui::Button;
using ui::UiScrollView;
using ui::Widget;
using Phase = Touch::Phase;

namespace {

class UiScrollViewTest : public WidgetScene {
protected:
    void SetUp() override
    {
        WidgetScene::SetUp();
        testpng::writePng(mDir.file("cell.png"), 40, 40);
        mView = UiScrollView::create();
        mView->setDirection(UiScrollView::Direction::HORIZONTAL);
        mView->setContentSize(Size(100, 40));
        mView->setInnerContainerSize(Size(500, 40));
        mView->setPosition(Vec2(200, 300)); // box (200, 300) .. (300, 340)
        mScene->addChild(mView);
        // Stands at 420..460 of the container: outside the box until the view has scrolled.
        mFar = Button::create(mDir.file("cell.png"), mDir.file("cell.png"));
        mFar->setPosition(Vec2(440, 20));
        mFar->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                ++mPressed;
        });
        mView->getInnerContainer()->addChild(mFar);
    }
    float innerX() const { return mView->getInnerContainerPosition().x; }

    testsupport::TempDir mDir{"scrollview"};
    UiScrollView* mView = nullptr;
    Button* mFar = nullptr;
    int mPressed = 0;
};

TEST_F(UiScrollViewTest, ContainerCoversTheBoxAndStaysBetweenItsEnds)
{
    EXPECT_EQ(mView->getInnerContainerSize(), Size(500, 40));
    mView->setInnerContainerSize(Size(50, 10));
    EXPECT_EQ(mView->getInnerContainerSize(), Size(100, 40)) << "never smaller than the box";
    mView->setInnerContainerSize(Size(500, 40));

    struct Case {
        float x;
        float expected;
    };
    for (const Case& c : {Case{-150, -150}, Case{30, 0}, Case{-900, -400}}) {
        mView->setInnerContainerPosition(Vec2(c.x, 0));
        EXPECT_FLOAT_EQ(innerX(), c.expected) << "asked " << c.x;
    }
    mView->jumpToLeft();
    EXPECT_FLOAT_EQ(innerX(), 0);
}

TEST_F(UiScrollViewTest, ScrollsToTheRightEndAtConstantSpeed)
{
    mView->scrollToRight(10.0f, false);
    EXPECT_TRUE(mView->isAutoScrolling());
    mView->update(2.5f);
    EXPECT_FLOAT_EQ(innerX(), -100);
    mView->update(2.5f);
    EXPECT_FLOAT_EQ(innerX(), -200) << "the same distance in the same time";
    mView->update(7.0f);
    EXPECT_FLOAT_EQ(innerX(), -400) << "stops at the right end";
    EXPECT_FALSE(mView->isAutoScrolling());
    EXPECT_FLOAT_EQ(mView->getInnerContainerSize().width - mView->getContentSize().width + innerX(), 0);
    mView->jumpToLeft();
    EXPECT_FLOAT_EQ(innerX(), 0);
}

TEST_F(UiScrollViewTest, AChildOutsideTheBoxTakesNoTouch)
{
    mView->setTouchEnabled(false);
    // The child's own box lies at 620..660 on screen, outside the view.
    press(640, 320);
    EXPECT_EQ(mPressed, 0);
    mView->jumpToRight(); // the child now stands at 220..260
    press(240, 320);
    EXPECT_EQ(mPressed, 1);

    mView->setInnerContainerPosition(Vec2(-360, 0)); // child at 260..300, half of it cut at 300
    press(290, 320);
    EXPECT_EQ(mPressed, 2);
    mView->setInnerContainerPosition(Vec2(-330, 0)); // child at 290..330
    press(310, 320);
    EXPECT_EQ(mPressed, 2) << "the part beyond the box edge is not touched";
}

TEST_F(UiScrollViewTest, DragsAlongItsDirectionOnlyWhileTouchIsOn)
{
    touch(Phase::BEGAN, 280, 310);
    touch(Phase::MOVED, 230, 330);
    touch(Phase::ENDED, 230, 330);
    EXPECT_FLOAT_EQ(innerX(), -50);
    EXPECT_FLOAT_EQ(mView->getInnerContainerPosition().y, 0) << "a horizontal view does not move up";

    mView->setTouchEnabled(false);
    touch(Phase::BEGAN, 280, 310);
    touch(Phase::MOVED, 230, 310);
    touch(Phase::ENDED, 230, 310);
    EXPECT_FLOAT_EQ(innerX(), -50);
}

} // namespace
