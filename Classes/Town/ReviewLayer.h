#pragma once

#include "Town/TouchLayer.h"
#include "Town/TownButtons.h"

// The prompt to review the game. Yes opens the share page of the configuration
// ("review_url", empty by default); yes and no both stop it from being asked again.
class ReviewLayer : public TouchLayer {
public:
    static ReviewLayer* create();
    ~ReviewLayer() override;
    bool init() override;

    void yes(engine::Ref* sender, TownButtons::Phase phase);
    void no(engine::Ref* sender, TownButtons::Phase phase);
    void close(engine::Ref* sender, TownButtons::Phase phase);

private:
    ReviewLayer() = default;
    engine::Node* mLayout = nullptr;
};
