#pragma once

#include "Town/Common/RewardSprite.h"

// The coin icon: frames 1 to 5 and back, 0.05 s each.
class CoinSprite : public kesh::RewardSprite {
public:
    static CoinSprite* create();
    ~CoinSprite() override;
    bool init() override;

private:
    CoinSprite() = default;
};
