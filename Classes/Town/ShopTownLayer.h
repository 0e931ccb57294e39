#pragma once

#include "Town/MiddleLayer.h"

#include <functional>

// The building shop: the buildings the town's rank allows and not yet bought, bought for
// coins with one tap. A row bought in this opening stays, dimmed, until the next one.
class ShopTownLayer : public MiddleLayer {
public:
    static ShopTownLayer* create();
    ~ShopTownLayer() override;

    // Told the id of a building bought, after the purchase is stored.
    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }
    void setCloseCallback(const std::function<void()>& callback) { mCloseCallback = callback; }

    void initTableView() override;
    void updateComplatedRate() override;
    std::string getHeaderCsb() const override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long index) override;
    void menuClose(engine::Ref* sender) override;
    void buttonAction(engine::Ref* sender, TownButtons::Phase phase) override;

private:
    ShopTownLayer();

    std::function<void(int)> mCallback;
    std::function<void()> mCloseCallback;
};
