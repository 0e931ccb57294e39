#pragma once

#include "engine/scene/Layer.h"

#include <map>
#include <string>

// The home-event layer. What it shows so far: the store-review prompt on every third launch
// until it was answered, and the one-time campaign popup while the campaign has not been
// claimed; claiming it leads to the tutorial draw.
class EventLayer : public engine::Layer {
public:
    static EventLayer* create();
    bool init() override;

    // Draws the tutorial character by weight from "first_gacha": "charaID" and "charaLevel".
    // Stores nothing. Both are 0 when the table has no positive weight.
    static std::map<std::string, int> playGacha();

private:
    void checkReviewEvent();
    void setReviewPopup();
    void showCampaign();
    void claimCampaign();
};
