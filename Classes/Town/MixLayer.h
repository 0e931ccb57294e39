#pragma once

#include "Town/MiddleLayer.h"

#include <functional>
#include <string>
#include <vector>

// The mixing screen: every item a recipe row. A locked recipe's row opens the two steps in
// which the player guesses ingredients and method; a made recipe's row mixes it again. The
// mix takes the method's price and the ingredients, and makes an item or nothing.
class MixLayer : public MiddleLayer {
public:
    static MixLayer* create();
    ~MixLayer() override;

    // Told the price of the last mix each time a result popup is closed.
    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }

    void initTableView() override;
    void updateComplatedRate() override;
    std::string getHeaderCsb() const override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long index) override;
    void buttonAction(engine::Ref* sender, TownButtons::Phase phase) override;

    void mix(const std::vector<std::string>& ids, int methodId);
    void showMixStepOne();
    void onStepOneClose();
    void goStepTwo();
    void onStepTwoClose();
    void goMix();
    void onFinish();
    int getPrice() const { return mPrice; }

    // The items of `items` that the ingredients (in any order, as a multiset) and the method
    // make; empty ids are no ingredient.
    static engine::ValueVector candidates(
        const engine::ValueVector& items, const std::vector<std::string>& ids, int methodId);

private:
    MixLayer();

    std::function<void(int)> mCallback;
    int mPrice = 0;
};
