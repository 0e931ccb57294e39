#pragma once

#include "engine/platform/FrameSource.h"

namespace engine {

// Simulated time: frames of the Director's animation interval back to back. Before each frame
// it waits for the engine's background tasks (BackgroundTasks::waitIdle), so a completion
// lands in the very next frame. Optionally stops after a number of simulated seconds.
class HeadlessFrameSource : public FrameSource {
public:
    // stopAfterSeconds < 0: no limit.
    explicit HeadlessFrameSource(double stopAfterSeconds = -1);
    bool nextFrame(bool animating, float& dt) override;
    double getElapsed() const { return mElapsed; }

private:
    double mStopAfter;
    double mElapsed = 0;
};

} // namespace engine
