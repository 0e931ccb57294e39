#pragma once

#include "Town/StandInLayer.h"

#include "engine/base/Value.h"

#include <functional>

// A cat's speech; until the typing box comes, its first page, ended by a tap.
class MissionSerifLayer : public StandInLayer {
public:
    static MissionSerifLayer* create();
    ~MissionSerifLayer() override;
    bool init() override;

    void setMissionId(int missionId) { mMissionId = missionId; }
    int getMissionId() const { return mMissionId; }
    // Told the mission id when the speech has ended.
    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }
    void showSerif(const engine::Vec2& position, const engine::ValueVector& pages);

private:
    MissionSerifLayer() = default;
    void onClose() override;

    int mMissionId = 0;
    std::function<void(int)> mCallback;
};
