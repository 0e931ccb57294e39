#pragma once

#include "Town/MiddleLayer.h"

#include <functional>

// The item list: every owned item and material, one unit sold per tap of its row's button.
class ItemLayer : public MiddleLayer {
public:
    static ItemLayer* create();
    ~ItemLayer() override;

    // Called after every sale.
    void setCallback(const std::function<void()>& callback) { mCallback = callback; }

    void initTableView() override;
    void updateComplatedRate() override;
    std::string getHeaderCsb() const override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long index) override;
    void buttonAction(engine::Ref* sender, TownButtons::Phase phase) override;
    // Owned materials first (in reverse), then owned items, so the table reads from the top
    // the items from the last, then the materials in order.
    void loadData();

private:
    ItemLayer();
    std::function<void()> mCallback;
};
