#pragma once

#include "engine/scene/Layer.h"

// The cover over the shop while the host's store runs a purchase: dims the screen and
// swallows every touch until the shop's poll removes it.
class PurchaceWaitLayer : public engine::Layer {
public:
    static PurchaceWaitLayer* create();
    ~PurchaceWaitLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

private:
    PurchaceWaitLayer() = default;
};
