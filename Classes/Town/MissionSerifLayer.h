#pragma once

#include "Town/TouchLayer.h"

#include "engine/base/Value.h"

#include <functional>

// A cat's speech: a TextBox in the middle of the screen. The tap after the last page tells
// the callback the mission id, once, and the layer leaves 0.1 s later.
class MissionSerifLayer : public TouchLayer {
public:
    static MissionSerifLayer* create();
    ~MissionSerifLayer() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    virtual int getMissionId() const { return mMissionId; }
    virtual void setMissionId(int missionId) { mMissionId = missionId; }
    // Told the mission id when the speech has ended.
    void setCallback(const std::function<void(int)>& callback) { mCallback = callback; }
    // One page per record's "serif" (a "/" inside one starts a further page).
    void showSerif(const engine::Vec2& position, const engine::ValueVector& pages);

private:
    MissionSerifLayer() = default;

    int mMissionId = 0;
    std::function<void(int)> mCallback;
    bool mClosing = false;
};
