// ui::PageView: pages side by side and clipped to the view, turns by scrollToPage and by
// swipes of various lengths, the dots of the indicator, and a press on a page's button that
// becomes a swipe.
#include "WidgetScene.h"

#include "engine/scene/DrawNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using ui::Button;
using ui::Layout;
using ui::PageView;
using ui::Widget;
using Phase = Touch::Phase;
using T = Widget::TouchEventType;

namespace {

constexpr float kLeft = 100;
constexpr float kBottom = 100;
constexpr float kWidth = 300;
constexpr float kHeight = 200;

class PageViewTest : public WidgetScene {
protected:
    void SetUp() override
    {
        WidgetScene::SetUp();
        testpng::writePng(mDir.file("button.png"), 100, 60);
        mView = PageView::create();
        mView->setContentSize(Size(kWidth, kHeight));
        mView->setPosition(Vec2(kLeft, kBottom)); // box (100, 100) .. (400, 300)
        mScene->addChild(mView);
        // Three pages, each with a button in its middle.
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            page->setContentSize(Size(kWidth, 150));
            Button* button = Button::create(mDir.file("button.png"), mDir.file("button.png"));
            button->setPosition(Vec2(kWidth / 2, 75));
            button->addTouchEventListener([this, i](Ref*, T type) { mPhases.push_back({ i, type }); });
            page->addChild(button);
            mView->addPage(page);
        }
    }
    // Lets a turn run to its end.
    void settle() { mView->update(PageView::TURN_SECONDS + 0.1f); }
    void drag(float fromX, float byX)
    {
        touch(Phase::BEGAN, fromX, kBottom + 20);
        touch(Phase::MOVED, fromX + byX / 2, kBottom + 20);
        touch(Phase::MOVED, fromX + byX, kBottom + 20);
        touch(Phase::ENDED, fromX + byX, kBottom + 20);
        settle();
    }
    float shownX() const { return -mView->getInnerContainerPosition().x; }

    struct Phase2 {
        int page;
        T type;
        bool operator==(const Phase2& o) const { return page == o.page && type == o.type; }
    };
    testsupport::TempDir mDir { "pageview" };
    PageView* mView = nullptr;
    std::vector<Phase2> mPhases;
};

TEST_F(PageViewTest, PagesStandSideBySideAndScrollToPageTurnsOverTime)
{
    ASSERT_EQ(mView->getPageCount(), 3u);
    EXPECT_EQ(mView->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(mView->getPages()[2]->getPosition().x, 2 * kWidth);
    EXPECT_EQ(mView->getInnerContainerSize(), Size(3 * kWidth, kHeight));

    mView->scrollToPage(2);
    EXPECT_EQ(mView->getCurrentPageIndex(), 2) << "the target counts at once";
    mView->update(PageView::TURN_SECONDS / 2);
    EXPECT_NEAR(shownX(), kWidth, 1) << "half-way after half the time";
    settle();
    EXPECT_FLOAT_EQ(shownX(), 2 * kWidth);

    mView->scrollToPage(7);
    settle();
    EXPECT_EQ(mView->getCurrentPageIndex(), 2) << "clamped to the last page";
    EXPECT_FLOAT_EQ(shownX(), 2 * kWidth);
}

TEST_F(PageViewTest, ASwipeSettlesOnTheNearestPageOrTurnsOne)
{
    struct Case {
        int start;
        float by; // negative: the finger moves left, towards later pages
        long expected;
    };
    const float swipe = kWidth * PageView::SWIPE_SHARE;
    for (const Case& c : {
             Case { 1, -(swipe + 5), 2 }, // a short swipe turns one page
             Case { 1, swipe + 5, 0 },
             Case { 1, -(swipe - 5), 1 }, // shorter than the share: back to where it was
             Case { 0, kWidth * 0.6f, 0 }, // nothing before the first page
             Case { 2, -(swipe + 5), 2 }, // nor after the last
             Case { 0, -kWidth * 1.6f, 2 }, // a long drag: the nearest page
             Case { 2, kWidth * 1.3f, 1 },
         }) {
        mView->scrollToPage(static_cast<std::size_t>(c.start));
        settle();
        // Started inside the view, near the edge it moves away from.
        drag(c.by < 0 ? kLeft + kWidth - 10 : kLeft + 10, c.by);
        EXPECT_EQ(mView->getCurrentPageIndex(), c.expected) << "from " << c.start << " by " << c.by;
        EXPECT_FLOAT_EQ(shownX(), kWidth * static_cast<float>(c.expected)) << "from " << c.start << " by " << c.by;
    }
    EXPECT_TRUE(mPhases.empty()) << "the drags started beside the buttons";
}

TEST_F(PageViewTest, APressOnAPageButtonIsItsOwnUntilItBecomesASwipe)
{
    const float middleX = kLeft + kWidth / 2;
    const float middleY = kBottom + 75;
    press(middleX, middleY);
    EXPECT_EQ(mPhases, (std::vector<Phase2> { { 0, T::BEGAN }, { 0, T::ENDED } }));

    mPhases.clear();
    touch(Phase::BEGAN, middleX, middleY);
    touch(Phase::MOVED, middleX - 40, middleY);
    touch(Phase::MOVED, middleX - 120, middleY);
    touch(Phase::ENDED, middleX - 120, middleY);
    settle();
    EXPECT_EQ(mPhases, (std::vector<Phase2> { { 0, T::BEGAN }, { 0, T::CANCELED } }));
    EXPECT_EQ(mView->getCurrentPageIndex(), 1) << "the press became a swipe";

    // The second page's button now stands in the middle; the third's stands right of the view,
    // cut off, and takes no press there.
    mPhases.clear();
    press(middleX, middleY);
    press(kLeft + kWidth + kWidth / 2, middleY);
    EXPECT_EQ(mPhases, (std::vector<Phase2> { { 1, T::BEGAN }, { 1, T::ENDED } }));
}

TEST_F(PageViewTest, TheIndicatorMarksTheCurrentPage)
{
    EXPECT_EQ(mView->getIndicator(), nullptr);
    mView->setIndicatorEnabled(true);
    mView->setIndicatorPosition(Vec2(kWidth / 2, 8));
    mView->setIndicatorSpaceBetweenIndexNodes(40);
    mView->setIndicatorSelectedIndexColor(Color3B::BLACK);
    ASSERT_NE(mView->getIndicator(), nullptr);

    auto dots = [this] { return mView->getIndicator()->getShapes(); };
    ASSERT_EQ(dots().size(), 3u);
    const float xs[] = { kWidth / 2 - 40, kWidth / 2, kWidth / 2 + 40 };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dots()[i].type, DrawNode::ShapeType::DOT);
        EXPECT_FLOAT_EQ(dots()[i].points[0].x, xs[i]);
        EXPECT_FLOAT_EQ(dots()[i].points[0].y, 8);
    }
    auto blackDots = [&] {
        std::vector<std::size_t> black;
        auto shapes = dots();
        for (std::size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i].fill.r == 0 && shapes[i].fill.g == 0 && shapes[i].fill.b == 0)
                black.push_back(i);
        return black;
    };
    EXPECT_EQ(blackDots(), std::vector<std::size_t> { 0 });
    mView->scrollToPage(2);
    EXPECT_EQ(blackDots(), std::vector<std::size_t> { 2 });
    settle();
    drag(kLeft + kWidth / 2, kWidth * 0.3f);
    EXPECT_EQ(blackDots(), std::vector<std::size_t> { 1 }) << "a swipe moves the mark too";

    mView->setIndicatorEnabled(false);
    EXPECT_FALSE(mView->getIndicator()->isVisible());
}

} // namespace
