/*
 * Holds the target bookkeeping of actions and turns a time in seconds into the progress that
 * update() receives.
 */
#include "engine/time/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target)
{
    mTarget = target;
    mOriginalTarget = target;
}

void Action::stop()
{
    mTarget = nullptr;
}

void Action::update(float)
{
}

void FiniteTimeAction::updateTime(double time)
{
    update(progressAt(time));
}

float FiniteTimeAction::progressAt(double time) const
{
    // Testing the duration first also keeps zero out of the division below.
    if (mDuration <= 0 || time >= mDuration - ACTION_TIME_EPSILON)
        return 1.0f;
    return static_cast<float>(std::clamp(time / mDuration, 0.0, 1.0));
}

} // namespace engine
