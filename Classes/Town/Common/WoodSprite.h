#pragma once

#include "Town/Common/RewardSprite.h"

// The wood icon: frames 1 to 5 and back, 0.05 s each.
class WoodSprite : public kesh::RewardSprite {
public:
    static WoodSprite* create();
    ~WoodSprite() override;
    bool init() override;

private:
    WoodSprite() = default;
};
