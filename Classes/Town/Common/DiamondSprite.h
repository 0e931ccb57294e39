#pragma once

#include "Town/Common/RewardSprite.h"

// The diamond icon, a single frame.
class DiamondSprite : public kesh::RewardSprite {
public:
    static DiamondSprite* create();
    ~DiamondSprite() override;
    bool init() override;

private:
    DiamondSprite() = default;
};
