/*
 * Moves a ProgressTimer's percentage in a straight line over the action's time. The creates store
 * the end values, startWithTarget logs a target of the wrong kind, and update writes the value for
 * t.
 */
#include "engine/time/ActionProgress.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    auto* progress = new ProgressFromTo();
    progress->mFrom = fromPercentage;
    progress->mTo = toPercentage;
    return made(progress, duration);
}

ProgressFromTo* ProgressFromTo::clone() const
{
    return create(static_cast<float>(mDuration), mFrom, mTo);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
    return create(static_cast<float>(mDuration), mTo, mFrom);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!dynamic_cast<ProgressTimer*>(target))
        log("progress action on a node that is not a ProgressTimer");
}

void ProgressFromTo::update(float t)
{
    // Does nothing on another kind of node. At t = 1 mTo is written as it is, free of rounding;
    // from 20 to 80, t = 0.25 gives 35.
    if (auto* bar = dynamic_cast<ProgressTimer*>(mTarget))
        bar->setPercentage(t == 1.0f ? mTo : mFrom + (mTo - mFrom) * t);
}

ProgressTo* ProgressTo::create(float duration, float percentage)
{
    auto* progress = new ProgressTo();
    progress->mTo = percentage;
    return made(progress, duration);
}

ProgressTo* ProgressTo::clone() const
{
    return create(static_cast<float>(mDuration), mTo);
}

// mFrom is read anew at each start, which is why clone passes only mTo.
void ProgressTo::startWithTarget(Node* target)
{
    ProgressFromTo::startWithTarget(target);
    if (auto* bar = dynamic_cast<ProgressTimer*>(target))
        mFrom = bar->getPercentage();
}

} // namespace engine
