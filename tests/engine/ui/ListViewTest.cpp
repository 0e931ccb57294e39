// ui::ListView on the scroll view: rows centred across, a press that becomes a drag (the row's
// button cancelled, no selection), the selection of a plain press, and items removed from
// inside a row's own handler.
#include "WidgetScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using ui::Button;
using ui::ListView;
using ui::Widget;
using Phase = Touch::Phase;
using T = Widget::TouchEventType;

namespace {

// The fixture fills a list with four button rows and records what the buttons and the list report
// in two separate vectors. Tests take a row's present place in the world, send touches there and
// compare both records, which shows who owned the press. The scroll offset and the inner
// container's position are two views of one state: offset 0 is the container at y -180, offset 180
// is y 0.
class ListViewOnScroll : public WidgetScene {
protected:
    void SetUp() override
    {
        // Must run first, as it provides the scene the list is added to.
        WidgetScene::SetUp();
        testpng::writePng(mDir.file("row.png"), 200, 80);
        mList = ListView::create();
        mList->setContentSize(Size(300, 200));
        mList->setGravity(ListView::Gravity::CENTER_VERTICAL);
        mList->setItemsMargin(20);
        mList->setPosition(Vec2(100, 100)); // box (100, 100) .. (400, 300)
        mScene->addChild(mList);
        // Four rows of 80 with margins of 20: 380 points, 180 more than the box.
        for (int i = 0; i < 4; ++i) {
            Button* row = Button::create(mDir.file("row.png"), mDir.file("row.png"));
            // The row number is captured by value because the handler runs long after the loop.
            row->addTouchEventListener([this, i](Ref*, Widget::TouchEventType type) {
                mPhases.push_back(type);
                // The phase is recorded before the list is emptied. The default of -1 matches no
                // row, so only a test that sets a number gets this.
                if (type == T::ENDED && mClearOnPress == i)
                    mList->removeAllItems();
            });
            mList->pushBackCustomItem(row);
            mRows.push_back(row);
        }
        mList->addEventListener([this](Ref*, ListView::EventType type) { mSelections.push_back(type); });
    }
    // The middle of a 200 x 80 row, converted anew on each call so that it follows scrolling.
    Vec2 centreOf(Node* row) const { return row->convertToWorldSpace(Vec2(100, 40)); }

    testsupport::TempDir mDir{"listview"};
    ListView* mList = nullptr;
    std::vector<Button*> mRows;
    std::vector<T> mPhases;
    std::vector<ListView::EventType> mSelections;
    int mClearOnPress = -1;
};

TEST_F(ListViewOnScroll, RowsStackFromTheTopCentredAcross)
{
    EXPECT_FLOAT_EQ(centreOf(mRows[0]).x, 250);
    // The box's top edge is at 300 and half a row is 40; the next row is 80 + 20 lower.
    EXPECT_FLOAT_EQ(centreOf(mRows[0]).y, 260);
    EXPECT_FLOAT_EQ(centreOf(mRows[1]).y, 160);
    EXPECT_FLOAT_EQ(mList->getMaxScrollOffset(), 180);
    // The container's place: clamped to its ends, the offset following it.
    mList->setInnerContainerPosition(Vec2(0, 500));
    EXPECT_FLOAT_EQ(mList->getInnerContainerPosition().y, 0);
    EXPECT_FLOAT_EQ(mList->getScrollOffset(), 180);
    mList->setInnerContainerPosition(Vec2(-50, -999));
    // The sideways part is put back to 0, since this list moves only up and down.
    EXPECT_EQ(mList->getInnerContainerPosition(), Vec2(0, -180));
    EXPECT_FLOAT_EQ(mList->getScrollOffset(), 0);
}

TEST_F(ListViewOnScroll, APressIsASelectionOfItsRow)
{
    const Vec2 at = centreOf(mRows[1]);
    touch(Phase::BEGAN, at.x, at.y);
    // The row counts as selected from the start of the press, before the finger lifts.
    EXPECT_EQ(mList->getCurSelectedIndex(), 1);
    touch(Phase::MOVED, at.x, at.y + 5); // within the threshold: still a press
    touch(Phase::ENDED, at.x, at.y + 5);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN, T::MOVED, T::ENDED}));
    EXPECT_EQ(mSelections, (std::vector<ListView::EventType>{ListView::EventType::ON_SELECTED_ITEM_START,
                                                             ListView::EventType::ON_SELECTED_ITEM_END}));
    EXPECT_FLOAT_EQ(mList->getScrollOffset(), 0);
}

TEST_F(ListViewOnScroll, ADragPastTheThresholdScrollsCancelsTheButtonAndSelectsNothing)
{
    const Vec2 at = centreOf(mRows[1]);
    touch(Phase::BEGAN, at.x, at.y);
    // Moving 30 passes the threshold, so the button gets CANCELED in place of MOVED and hears
    // nothing of the later touches.
    touch(Phase::MOVED, at.x, at.y + 30);
    touch(Phase::MOVED, at.x, at.y + 60);
    touch(Phase::ENDED, at.x, at.y + 60);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN, T::CANCELED})) << "no ENDED after the list took over";
    EXPECT_EQ(mSelections, (std::vector<ListView::EventType>{ListView::EventType::ON_SELECTED_ITEM_START}));
    // The offset counts from where the press began: the full 60, with nothing taken off for the
    // threshold.
    EXPECT_FLOAT_EQ(mList->getScrollOffset(), 60);
}

TEST_F(ListViewOnScroll, ARowCanEmptyTheListFromItsOwnHandler)
{
    mClearOnPress = 0;
    // Taken before the press, because the row has left the list when the point is used again
    // below.
    const Vec2 at = centreOf(mRows[0]);
    touch(Phase::BEGAN, at.x, at.y);
    touch(Phase::ENDED, at.x, at.y);
    EXPECT_TRUE(mList->getItems().empty());
    EXPECT_EQ(mList->getCurSelectedIndex(), -1);
    // Read before the pool is cleared: the list no longer holds the row, and the clear may destroy
    // it.
    EXPECT_EQ(mRows[0]->getParent(), nullptr);
    // An empty container shrinks to the height of the box, not to 0.
    EXPECT_FLOAT_EQ(mList->getInnerContainerSize().height, 200);
    AutoreleasePool::getInstance().clear();
    // A press where the rows stood reaches nothing now.
    mPhases.clear();
    touch(Phase::BEGAN, at.x, at.y);
    touch(Phase::ENDED, at.x, at.y);
    EXPECT_TRUE(mPhases.empty());
}

TEST_F(ListViewOnScroll, ARowScrolledOutOfTheBoxTakesNoPress)
{
    mList->setScrollOffset(180); // row 0 now stands above the box
    const Vec2 at = centreOf(mRows[0]);
    // Checks the test's own premise: the centre moves from 260 to 440, above the box's top edge at
    // 300. Without this, an empty record could not be put down to the clipping.
    ASSERT_GT(at.y, 300);
    touch(Phase::BEGAN, at.x, at.y);
    touch(Phase::ENDED, at.x, at.y);
    EXPECT_TRUE(mPhases.empty());
}

} // namespace
