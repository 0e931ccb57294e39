// The table view: rows fill from the bottom, a short list keeps to the top, only the rows in
// view are asked for (when made and at every reload), rows that leave the view are reused,
// and a tap on a row reaches the delegate while a drag does not.
#include "engine/ui/TableView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;
using Phase = Touch::Phase;

namespace {

class TableViewTest : public ::testing::Test, public ui::TableViewDataSource, public ui::TableViewDelegate {
protected:
    void SetUp() override
    {
        Director::getInstance()->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
        mScene = Scene::create();
        Director::getInstance()->runWithScene(mScene);
    }
    void TearDown() override { Director::getInstance()->purge(); }

    void make(long rows)
    {
        mRows = rows;
        mTable = ui::TableView::create(this, Size(400, 300));
        mTable->setPosition(100, 100);
        mTable->setDelegate(this);
        mScene->addChild(mTable);
        Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Rows 100 high, row 0 only 50.
    Size tableCellSizeForIndex(ui::TableView*, long idx) override { return Size(400, idx == 0 ? 50 : 100); }
    ui::TableViewCell* tableCellAtIndex(ui::TableView* table, long idx) override
    {
        ++mAsked[idx];
        auto* cell = table->dequeueCell();
        if (cell)
            ++mReused;
        else
            cell = ui::TableViewCell::create();
        cell->setContentSize(tableCellSizeForIndex(table, idx));
        return cell;
    }
    long numberOfCellsInTableView(ui::TableView*) override { return mRows; }
    void tableCellTouched(ui::TableView*, ui::TableViewCell* cell) override { mTouched.push_back(cell->getIdx()); }

    void touch(Phase phase, float x, float y)
    {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, Vec2(x, y), mScene);
    }
    // The world y of row idx's bottom edge.
    float bottomOf(long idx) const
    {
        return mTable->convertToWorldSpace(Vec2(0, 0)).y + mTable->getContentOffset().y + mTable->offsetOfIndex(idx);
    }

    Scene* mScene = nullptr;
    ui::TableView* mTable = nullptr;
    long mRows = 0;
    std::map<long, int> mAsked;
    int mReused = 0;
    std::vector<long> mTouched;
};

TEST_F(TableViewTest, RowsFillFromTheBottomAndTheTableOpensAtItsTop)
{
    make(10); // 50 + 9 x 100 = 950 high in a view of 300
    EXPECT_EQ(mTable->getContainer()->getContentSize().height, 950);
    EXPECT_EQ(mTable->offsetOfIndex(0), 0);
    EXPECT_EQ(mTable->offsetOfIndex(1), 50);
    EXPECT_EQ(mTable->offsetOfIndex(9), 850);
    // The top end in view: rows 9, 8 and 7 fill the 300 points.
    EXPECT_FLOAT_EQ(bottomOf(9), 300);
    EXPECT_FLOAT_EQ(bottomOf(7), 100);
    EXPECT_EQ(mAsked, (std::map<long, int> { { 7, 1 }, { 8, 1 }, { 9, 1 } })) << "only the rows in view";
    EXPECT_NE(mTable->cellAtIndex(9), nullptr);
    EXPECT_EQ(mTable->cellAtIndex(6), nullptr);
}

TEST_F(TableViewTest, AShortListKeepsToTheTopOfTheView)
{
    make(2); // 150 high
    EXPECT_FLOAT_EQ(bottomOf(1) + 100, 400) << "the last row's top at the view's top";
    EXPECT_FLOAT_EQ(bottomOf(0), 250);
    make(0);
    EXPECT_EQ(mTable->cellAtIndex(0), nullptr);
}

TEST_F(TableViewTest, AReloadAsksAgainForTheRowsInViewAndReusesTheirCells)
{
    make(10);
    mTable->reloadData();
    EXPECT_EQ(mAsked, (std::map<long, int> { { 7, 2 }, { 8, 2 }, { 9, 2 } }));
    EXPECT_EQ(mReused, 3);
    mRows = 4; // 350 high: the view still shows the top end of what is left
    mTable->reloadData();
    EXPECT_EQ(mTable->getContainer()->getContentSize().height, 350);
    EXPECT_NE(mTable->cellAtIndex(3), nullptr);
    EXPECT_EQ(mTable->cellAtIndex(9), nullptr);
}

TEST_F(TableViewTest, ScrollingRecyclesWhatLeavesTheView)
{
    make(10);
    int reusedBefore = mReused;
    touch(Phase::BEGAN, 300, 200);
    touch(Phase::MOVED, 300, 450); // up by 250: rows 4 to 6 in view
    touch(Phase::ENDED, 300, 450);
    EXPECT_EQ(mTable->cellAtIndex(9), nullptr);
    EXPECT_NE(mTable->cellAtIndex(5), nullptr);
    EXPECT_GT(mReused, reusedBefore);
    EXPECT_TRUE(mTouched.empty()) << "a drag is no tap";
    touch(Phase::BEGAN, 300, 200);
    touch(Phase::MOVED, 300, 20000);
    touch(Phase::ENDED, 300, 20000);
    EXPECT_FLOAT_EQ(bottomOf(0), 100) << "no further than the bottom end";
}

TEST_F(TableViewTest, ATapReachesTheDelegateWithTheRow)
{
    make(10);
    touch(Phase::BEGAN, 300, 350);
    touch(Phase::ENDED, 300, 350);
    touch(Phase::BEGAN, 300, 150);
    touch(Phase::ENDED, 300, 150);
    touch(Phase::BEGAN, 300, 50); // below the view
    touch(Phase::ENDED, 300, 50);
    EXPECT_EQ(mTouched, (std::vector<long> { 9, 7 }));
}

} // namespace
