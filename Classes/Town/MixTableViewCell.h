#pragma once

#include "Town/MainTableViewCell.h"

// A recipe row: "????" with its hint until the item has been made once, then its name, its
// price and the ingredients with the owned counts.
class MixTableViewCell : public MainTableViewCell {
public:
    MixTableViewCell() = default;
    void setup() override;
    void updateInfo(const engine::ValueMap& record) override;
    std::string getCsbName() const override;
    virtual void showUnlockedNode(engine::Node* node, const engine::ValueMap& record);
    // Some ingredient of a made recipe is owned fewer times than the recipe names it.
    bool isLacking() const { return mLacking; }

    // The recipe's non-empty ingredient ids, in place order.
    static std::vector<std::string> ingredients(const engine::ValueMap& record);

private:
    bool mLacking = false;
};
