#pragma once

#include "Town/MiddleLayer.h"

#include <functional>

// The story list: every discovered mission, open ones from the last of the file at the top,
// then the cleared ones in file order. An open mission's row opens its popup; a mission
// solved there closes the popup and the list.
class StoryLayer : public MiddleLayer {
public:
    static StoryLayer* create();
    ~StoryLayer() override;

    // Told the id of a mission solved from the list.
    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }

    void initTableView() override;
    void updateComplatedRate() override;
    std::string getHeaderCsb() const override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long index) override;
    void buttonAction(engine::Ref* sender, TownButtons::Phase phase) override;
    void onMissonClear(int id);

private:
    StoryLayer();
    std::function<void(int)> mCallback;
};
