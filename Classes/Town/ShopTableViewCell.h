#pragma once

#include "Town/MainTableViewCell.h"

// A row of the building shop: the level-1 picture, name, price, cats and production, and
// the new mark until the building has been seen.
class ShopTableViewCell : public MainTableViewCell {
public:
    ShopTableViewCell() = default;
    void setup() override;
    void updateInfo(const engine::ValueMap& record) override;
    std::string getCsbName() const override;
};
