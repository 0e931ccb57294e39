#pragma once

#include "Town/TouchLayer.h"
#include "Town/TownButtons.h"

// The banner of a new town rank; it can be closed once its animation has played.
class RankUpLayer : public TouchLayer {
public:
    static RankUpLayer* create();
    ~RankUpLayer() override;
    bool init() override;
    void onEnter() override;

    void closeAction(engine::Ref* sender, TownButtons::Phase phase);

private:
    RankUpLayer() = default;
    engine::Node* mLayout = nullptr;
};
