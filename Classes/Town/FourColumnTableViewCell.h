#pragma once

#include "Town/TownButtons.h"

#include "engine/base/Value.h"
#include "engine/ui/TableViewCell.h"

#include <functional>
#include <string>

// A row of the first mixing step's grid: up to four owned ingredients, each a button.
class FourColumnTableViewCell : public engine::ui::TableViewCell {
public:
    FourColumnTableViewCell() = default;
    virtual void setup();
    // [id, count] pairs; the first four with a record are shown, the other columns hidden.
    virtual void updateInfos(const engine::ValueVector& candidates);
    virtual void showInfo(int column, int count, const engine::ValueMap& record);
    void setCallback(const std::function<void(const std::string&)>& callback) { mCallback = callback; }
    void buttonAction(engine::Ref* sender, TownButtons::Phase phase);

    engine::Node* getLayout() const { return mLayout; }
    static constexpr int kColumns = 4;

private:
    engine::Node* mLayout = nullptr; // child
    engine::ValueVector mEntries;
    std::string mShown[kColumns]; // the id in each column
    std::function<void(const std::string&)> mCallback;
};
