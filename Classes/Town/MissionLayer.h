#pragma once

#include "Town/StandInLayer.h"

#include <functional>

// A mission's popup; until it comes, the mission's name, closed by a tap without solving it.
class MissionLayer : public StandInLayer {
public:
    static MissionLayer* create();
    ~MissionLayer() override;
    bool init() override;

    void showMission(int missionId);
    int getMissionId() const { return mMissionId; }
    // Told the id of a mission solved.
    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }

private:
    MissionLayer() = default;
    int mMissionId = 0;
    std::function<void(int)> mCallback;
};
