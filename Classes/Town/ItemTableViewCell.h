#pragma once

#include "Town/MainTableViewCell.h"

// A row of the item list: picture, name, description, owned count and sell price.
class ItemTableViewCell : public MainTableViewCell {
public:
    ItemTableViewCell() = default;
    void setup() override;
    std::string getCsbName() const override;
    using MainTableViewCell::updateInfo;
    virtual void updateInfo(const engine::ValueMap& record, int count);
};
