#pragma once

#include "Town/TownButtons.h"

#include "engine/base/Value.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"

#include <functional>
#include <string>
#include <vector>

// The first mixing step: up to three ingredients picked from a grid of the owned materials
// and items (four to a row, materials first). No id is placed more often than it is owned.
class MixStepOneLayer : public engine::Layer,
                        public engine::ui::TableViewDataSource,
                        public engine::ui::TableViewDelegate {
public:
    static MixStepOneLayer* create();
    ~MixStepOneLayer() override;
    bool init() override;
    void onEnter() override;

    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long index) override;
    long numberOfCellsInTableView(engine::ui::TableView* table) override;

    void setBackCallback(const std::function<void()>& callback) { mBackCallback = callback; }
    void setGoCallback(const std::function<void()>& callback) { mGoCallback = callback; }
    // The three places, "" for a free one.
    std::vector<std::string> getSelectedMaterials() const { return mSelected; }

    void onSelect(const std::string& id);
    void updateMaterials();
    void removeMaterial(engine::Ref* sender, TownButtons::Phase phase);
    void backButtonAction(engine::Ref* sender, TownButtons::Phase phase);
    void goNext(engine::Ref* sender, TownButtons::Phase phase);

    engine::ui::TableView* getTableView() const { return mTableView; }
    engine::Node* getLayout() const { return mLayout; }
    // Rows of a grid of `candidates`, and the first candidate of row r (0 the lowest).
    static long rowCount(long candidates);
    static long firstOfRow(long row, long candidates);

private:
    MixStepOneLayer() = default;
    void initTableView();

    engine::Node* mLayout = nullptr; // child
    std::function<void()> mBackCallback;
    std::function<void()> mGoCallback;
    engine::ui::TableView* mTableView = nullptr; // inside mLayout; only with candidates
    engine::ValueVector mCandidates;
    std::vector<std::string> mSelected;
};
