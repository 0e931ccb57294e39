#pragma once

#include "engine/platform/FrameSource.h"

#include <chrono>

namespace engine::render {

// Frames in real time at the Director's animation interval, for the window. Between frames it
// keeps handling the window's events, so the window answers while the game is in the
// background; it stops when the window asks to close or after the given seconds.
class RealTimeFrameSource : public FrameSource {
public:
    // stopAfterSeconds < 0: no limit.
    explicit RealTimeFrameSource(double stopAfterSeconds = -1);
    bool nextFrame(bool animating, float& dt) override;

    // Longest frame handed out: a pause (debugger, dragged window) does not jump the game.
    static constexpr float MAX_FRAME_SECONDS = 0.25f;

private:
    using Clock = std::chrono::steady_clock;
    double mStopAfter;
    bool mStarted = false;
    Clock::time_point mStart;
    Clock::time_point mLast;
    Clock::time_point mNext;
};

} // namespace engine::render
