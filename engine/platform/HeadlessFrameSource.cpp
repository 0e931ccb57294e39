/*
 * Hands out equal frames of simulated time until the optional limit is reached.
 */
#include "engine/platform/HeadlessFrameSource.h"

#include "engine/base/TaskQueue.h"
#include "engine/scene/Director.h"

namespace engine {

HeadlessFrameSource::HeadlessFrameSource(double stopAfterSeconds) : mStopAfter(stopAfterSeconds) {}

bool HeadlessFrameSource::nextFrame(bool animating, float& dt)
{
    dt = 0;
    if (!animating)
        return true;
    double interval = Director::getInstance()->getAnimationInterval();
    // The small slack absorbs rounding in the running sum, so the last frame that just fits is
    // still run.
    if (mStopAfter >= 0 && mElapsed + interval > mStopAfter + 1e-6)
        return false;
    BackgroundTasks::getInstance().waitIdle();
    dt = static_cast<float>(interval);
    mElapsed += interval;
    return true;
}

} // namespace engine
