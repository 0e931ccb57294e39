#pragma once

#include "Town/TouchLayer.h"
#include "Town/TownButtons.h"

#include <functional>

class BuildingSprite;

// A building's detail: picture, name, level, cats, production and a live countdown to the
// next harvest, with the way to its level-up.
class BuildingDetailLayer : public TouchLayer {
public:
    static BuildingDetailLayer* create();
    ~BuildingDetailLayer() override;
    bool init() override;
    void onEnter() override;

    // Shows building (not owned) and follows its countdown until closed.
    void setBuilding(BuildingSprite* building);
    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }
    void close();
    void closeAction(engine::Ref* sender, TownButtons::Phase phase);
    void levelUp(engine::Ref* sender, TownButtons::Phase phase);
    // "あと%02d:%02d"; never below zero.
    void onStep(int secondsLeft);

private:
    BuildingDetailLayer() = default;

    engine::Node* mLayout = nullptr;
    std::function<void(int)> mCallback;
    BuildingSprite* mBuilding = nullptr;
};
