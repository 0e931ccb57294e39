/*
 * Builds cells just for the rows that overlap the view and reuses those that leave it. layOutRows
 * turns row heights into mBottoms, which indexAt searches and fillView uses to place cells. It has
 * to run before the offset is set, because the scroll limits come from the container size it sets.
 * Offset changes reach fillView through onScrolled. The table's own reference to a cell moves from
 * mUsed to mFree and leaves through dequeueCell.
 */
#include "engine/ui/TableView.h"

#include "engine/input/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/ui/TableViewCell.h"

#include <algorithm>

namespace engine::ui {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    auto* table = new TableView();
    if (!table->initWithDataSource(dataSource, viewSize)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

TableView::~TableView()
{
    for (auto* cell : mUsed)
        cell->release();
    for (auto* cell : mFree)
        cell->release();
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize)
{
    if (!ScrollView::initWithViewSize(viewSize))
        return false;
    mDataSource = dataSource;
    // Rows are shown only inside the view, so a row half out of it draws over nothing else.
    auto* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(viewSize.width, viewSize.height), Color4F(1, 1, 1, 1));
    auto* clip = ClippingNode::create(stencil);
    // Holds the container between its removal from the table and its adoption by the clip, when no
    // parent owns it.
    RefPtr<Node> container(getContainer());
    removeChild(container.get(), false);
    clip->addChild(container.get());
    addChild(clip);
    // Rows never leave the view's range, so the list cannot be dragged past either end.
    setBounceable(false);
    layOutRows();
    setContentOffset(Vec2(0, minContainerOffset().y));
    fillView();
    return true;
}

void TableView::layOutRows()
{
    long count = mDataSource ? std::max(0L, mDataSource->numberOfCellsInTableView(this)) : 0;
    float total = 0;
    std::vector<float> heights;
    heights.reserve(count);
    for (long i = 0; i < count; ++i) {
        heights.push_back(mDataSource->tableCellSizeForIndex(this, i).height);
        total += heights.back();
    }
    // A short list keeps to the top of the view.
    float height = std::max(total, getViewSize().height);
    // In a view 300 high, rows of 40, 60 and 50 total 150, so y starts at 150 and mBottoms becomes
    // 150, 190, 250, 300.
    float y = height - total;
    mBottoms.assign(1, y);
    for (float h : heights)
        mBottoms.push_back(y += h);
    getContainer()->setContentSize(Size(getViewSize().width, height));
}

float TableView::offsetOfIndex(long idx) const
{
    // The last entry of mBottoms is a top edge, not a row, so it counts as out of range.
    if (idx < 0 || idx + 1 >= static_cast<long>(mBottoms.size()))
        return 0;
    return mBottoms[idx];
}

// The row whose span holds y (container coordinates); -1 below the first, the count above.
long TableView::indexAt(float y) const
{
    // A row owns its bottom edge but not its top: with mBottoms 150, 190, 250, 300, y 190 gives
    // row 1 and y 300 gives 3, the count.
    auto it = std::upper_bound(mBottoms.begin(), mBottoms.end(), y);
    return static_cast<long>(it - mBottoms.begin()) - 1;
}

void TableView::recycle(TableViewCell* cell)
{
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    // The reference held for mUsed passes to mFree without a new retain, so the caller must drop
    // the cell from mUsed.
    mFree.push_back(cell);
}

void TableView::reloadData()
{
    for (auto* cell : mUsed)
        recycle(cell);
    mUsed.clear();
    // Despite its name this is the offset from the container's bottom; in a view 300 high, content
    // shrinking from 1000 to 800 turns -700 into -500.
    float fromTop = getContentOffset().y;
    layOutRows();
    setContentOffset(Vec2(0, std::clamp(fromTop, minContainerOffset().y, 0.f)));
    fillView();
}

TableViewCell* TableView::dequeueCell()
{
    if (mFree.empty())
        return nullptr;
    auto* cell = mFree.back();
    mFree.pop_back();
    cell->autorelease(); // the queue's reference goes to the caller, as a new cell's would
    return cell;
}

TableViewCell* TableView::cellAtIndex(long idx) const
{
    for (auto* cell : mUsed)
        if (cell->getIdx() == idx)
            return cell;
    return nullptr;
}

void TableView::onScrolled()
{
    fillView();
}

// Recycles the cells out of view and asks for the rows that came into view.
void TableView::fillView()
{
    if (mFilling || !mDataSource || mBottoms.size() < 2)
        return;
    // A data source that scrolls the table from tableCellAtIndex would otherwise re-enter here
    // while mUsed is being filled.
    mFilling = true;
    long rows = static_cast<long>(mBottoms.size()) - 1;
    float low = -getContentOffset().y;
    float high = low + getViewSize().height;
    long first = std::clamp(indexAt(low), 0L, rows - 1);
    // The small step down keeps a row that merely touches the view's upper edge from getting a
    // cell.
    long last = std::clamp(indexAt(high - 0.01f), 0L, rows - 1);
    for (auto it = mUsed.begin(); it != mUsed.end();) {
        long idx = (*it)->getIdx();
        if (idx < first || idx > last) {
            recycle(*it);
            it = mUsed.erase(it);
        } else {
            ++it;
        }
    }
    for (long idx = first; idx <= last; ++idx) {
        if (cellAtIndex(idx))
            continue;
        auto* cell = mDataSource->tableCellAtIndex(this, idx);
        if (!cell)
            continue;
        cell->retain();
        cell->setIdx(idx);
        cell->setAnchorPoint(Vec2(0, 0));
        cell->setPosition(0, mBottoms[idx]);
        getContainer()->addChild(cell);
        mUsed.push_back(cell);
    }
    mFilling = false;
}

void TableView::onTouchEnded(Touch* touch, Event* event)
{
    // Read before the base handler runs, as that forgets the touch and resets the moved flag.
    bool tapped = getTouchCount() == 1 && !isTouchMoved();
    ScrollView::onTouchEnded(touch, event);
    if (!tapped || !mTableDelegate)
        return;
    Vec2 at = getContainer()->convertToNodeSpace(touch->getLocation());
    // A tap in the empty space below a short list gives index -1, which matches no cell.
    if (auto* cell = cellAtIndex(indexAt(at.y))) {
        // Keeps the table alive until the call returns, even if the delegate removes it from its
        // parent.
        RefPtr<TableView> keep(this);
        mTableDelegate->tableCellTouched(this, cell);
    }
}

} // namespace engine::ui
