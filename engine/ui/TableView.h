#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine::ui {

class TableView;
class TableViewCell;

// What the table shows: the number of rows, each row's size, and the cell of a row (taken
// from the table's reuse queue when it has one).
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long idx) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

// Told of a tap on a row (a touch that began and ended on it without dragging).
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

// A vertical list of rows in a ScrollView. Rows fill from the bottom: row 0 is the lowest
// and the last row stands at the top; a list shorter than the view sits at the view's top,
// and a new table shows its top end. Only the rows in view have cells. The rows in view are
// built when the table is made and again at every reload; rows that leave the view go to the
// reuse queue.
class TableView : public ScrollView {
public:
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;

    void setDelegate(TableViewDelegate* delegate) { mTableDelegate = delegate; }
    TableViewDelegate* getDelegate() const { return mTableDelegate; }
    TableViewDataSource* getDataSource() const { return mDataSource; }

    // Asks the data source again for every row; the scroll position is kept where it can be.
    void reloadData();
    // A cell of the reuse queue, or null.
    TableViewCell* dequeueCell();
    // The cell showing row idx, or null when the row is not in view.
    TableViewCell* cellAtIndex(long idx) const;
    // The bottom of row idx inside the container.
    float offsetOfIndex(long idx) const;

    void onTouchEnded(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "TableView"; }

protected:
    TableView() = default;
    bool initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize);
    void onScrolled() override;

private:
    void layOutRows();
    void recycle(TableViewCell* cell);
    void fillView();
    long indexAt(float y) const;

    TableViewDataSource* mDataSource = nullptr;
    TableViewDelegate* mTableDelegate = nullptr;
    std::vector<float> mBottoms; // per row, inside the container, plus the top of the last
    std::vector<TableViewCell*> mUsed; // retained, children of the container
    std::vector<TableViewCell*> mFree; // retained, detached
    bool mFilling = false;
};

} // namespace engine::ui
