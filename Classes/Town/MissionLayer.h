#pragma once

#include "Town/TouchLayer.h"
#include "Town/TownButtons.h"

#include "engine/base/Value.h"

#include <functional>

// A mission's popup: the cat, the mission, its rewards and up to four needs with the owned
// counts. Solving spends the needs and tells the callback the mission id; the popup stays
// open until whoever receives that removes it.
class MissionLayer : public TouchLayer {
public:
    static MissionLayer* create();
    ~MissionLayer() override;
    bool init() override;

    void initUi();
    void showMission(int missionId);
    int getMissionId() const { return mMissionId; }
    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }
    void solve(engine::Ref* sender, TownButtons::Phase phase);
    void close(engine::Ref* sender, TownButtons::Phase phase);

    // Whether everything the mission's slots ask for is owned. A slot asks for something
    // when its id is not empty and its number is 1 or more.
    static bool hasEnough(const engine::ValueMap& mission);
    // Spends what the slots ask for; only after hasEnough.
    static void consume(const engine::ValueMap& mission);

private:
    MissionLayer() = default;

    engine::Node* mLayout = nullptr; // child
    int mMissionId = 0;
    std::function<void(int)> mCallback;
};
