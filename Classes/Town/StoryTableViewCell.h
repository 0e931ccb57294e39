#pragma once

#include "Town/MainTableViewCell.h"

// A row of the mission list: the cat, the mission's name and description, the cleared stamp
// and the new mark.
class StoryTableViewCell : public MainTableViewCell {
public:
    StoryTableViewCell() = default;
    void setup() override;
    std::string getCsbName() const override;
    using MainTableViewCell::updateInfo;
    virtual void updateInfo(const engine::ValueMap& record, bool cleared);
    void setClearSpriteVisible(bool visible);
    void setNewIconVisible(bool visible);
};
