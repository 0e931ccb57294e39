#pragma once

#include "Town/TouchLayer.h"
#include "Town/TownButtons.h"

#include "engine/base/Value.h"
#include "engine/ui/TableView.h"

#include <string>

class MainTableViewCell;

// Base of the town's list screens: a dimmed backdrop that takes every touch left over, a
// header with the completed rate, a bottom-up table of rows and a close button. The row list
// holds one entry per data row; the table has an empty row at each end, so row k shows entry
// k - 1.
class MiddleLayer : public TouchLayer,
                    public engine::ui::TableViewDataSource,
                    public engine::ui::TableViewDelegate {
public:
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    virtual void initUi();
    virtual void initHeader();
    virtual void initTableView();
    virtual void removeTableView();
    virtual void updateComplatedRate();
    virtual void showCompletedRate(int rate);
    virtual std::string getHeaderCsb() const;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long index) override;
    long numberOfCellsInTableView(engine::ui::TableView* table) override;
    virtual void menuClose(engine::Ref* sender);
    // The rows' action buttons; the sender's tag is its entry's index in the row list.
    virtual void buttonAction(engine::Ref* sender, TownButtons::Phase phase);

    engine::ui::TableView* getTableView() const { return mTableView; }
    const engine::ValueVector& getRows() const { return mRows; }

    // The rate of the records of list for which done(record) holds.
    template <class Done> static int rateOf(const engine::ValueVector& list, Done done)
    {
        int count = 0;
        for (const auto& entry : list)
            count += done(entry.asValueMap()) ? 1 : 0;
        return completedRate(count, static_cast<int>(list.size()));
    }
    // done of total as a whole percentage, rounded down; 0 of 0 is 0.
    static int completedRate(int done, int total);
    // Sizes of the rows of a list of `entries` entries: the lowest 100 high, the topmost
    // entry's row and the empty top row 210, the others 220.
    static engine::Size rowSize(long index, long entries);

protected:
    // music plays while the screen is open; helpPage is shown on the first opening.
    MiddleLayer(std::string music, std::string helpPage);
    // Entry k - 1 of the row list for row k; null for the two empty rows.
    const engine::Value* entryForRow(long index) const;
    // A cell from the reuse queue, or a new one that has been set up.
    template <class Cell> Cell* takeCell(engine::ui::TableView* table)
    {
        if (auto* reused = dynamic_cast<Cell*>(table->dequeueCell()))
            return reused;
        auto* cell = new Cell();
        cell->autorelease();
        cell->setup();
        return cell;
    }
    // Tags the cell's action button with the row's entry index and sends its taps to
    // buttonAction; shown says whether the button is shown.
    void bindRowButton(MainTableViewCell* cell, long index, bool shown = true);
    // Runs a handler of this screen with the screen kept alive, since handlers may remove it.
    void dispatch(engine::Ref* sender, TownButtons::Phase phase);

    engine::Layer* mContentLayer = nullptr; // child
    engine::ui::TableView* mTableView = nullptr; // child of mContentLayer
    engine::ValueVector mRows;

private:
    std::string mMusic;
    std::string mHelpPage;
};
