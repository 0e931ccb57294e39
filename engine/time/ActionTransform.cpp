/*
 * Animates a node's position, scale and rotation. Each create stores what was asked for,
 * startWithTarget reads the node's present state and derives the start and the way to go, and
 * update writes the value for a progress t. Values are computed from the stored start and not from
 * the node's current state, so a change made to the same property by other code is overwritten at
 * the next update.
 */
#include "engine/time/ActionTransform.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

namespace {

// The end is returned as it is because from + (to - from) can miss it in float: from 1e8 to 1, the
// difference rounds to -1e8 and the sum would be 0.
float lerp(float from, float to, float t)
{
    return t == 1.0f ? to : from + (to - from) * t;
}

} // namespace

// --- MoveBy / MoveTo ---

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* move = new MoveBy();
    move->mDelta = delta;
    return made(move, duration);
}

MoveBy* MoveBy::clone() const
{
    return create(static_cast<float>(mDuration), mDelta);
}

MoveBy* MoveBy::reverse() const
{
    return create(static_cast<float>(mDuration), Vec2(-mDelta.x, -mDelta.y));
}

// The end is fixed here, so a restarted action moves on by mDelta from wherever the node then
// stands.
void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
    mEnd = mStart + mDelta;
}

void MoveBy::update(float t)
{
    if (mTarget)
        mTarget->setPosition(t == 1.0f ? mEnd : mStart + mDelta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* move = new MoveTo();
    move->mPosition = position;
    return made(move, duration);
}

MoveTo* MoveTo::clone() const
{
    return create(static_cast<float>(mDuration), mPosition);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
    mEnd = mPosition;
    // MoveBy::update is inherited and works with mDelta, so the offset has to be derived at each
    // start; clone therefore passes mPosition.
    mDelta = mPosition - mStart;
}

// --- JumpBy / JumpTo ---

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    auto* jump = new JumpBy();
    jump->mDelta = delta;
    jump->mHeight = height;
    jump->mJumps = jumps;
    return made(jump, duration);
}

JumpBy* JumpBy::clone() const
{
    return create(static_cast<float>(mDuration), mDelta, mHeight, mJumps);
}

// Only the offset is negated. The height keeps its sign, so the way back arcs to the same side.
JumpBy* JumpBy::reverse() const
{
    return create(static_cast<float>(mDuration), Vec2(-mDelta.x, -mDelta.y), mHeight, mJumps);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
    mEnd = mStart + mDelta;
}

void JumpBy::update(float t)
{
    if (!mTarget)
        return;
    if (t == 1.0f) {
        mTarget->setPosition(mEnd);
        return;
    }
    // Each jump is a parabola over its share of the time.
    const float phase = std::fmod(t * static_cast<float>(mJumps), 1.0f);
    // The factor 4 makes the peak equal mHeight at phase 0.5. With 2 jumps of height 100, t = 0.25
    // gives phase 0.5 and lift 100; t = 0.5 gives phase 0 and lift 0, the landing between the
    // jumps.
    const float lift = mHeight * 4 * phase * (1 - phase);
    mTarget->setPosition(mStart + Vec2(mDelta.x * t, mDelta.y * t + lift));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    auto* jump = new JumpTo();
    jump->mPosition = position;
    jump->mHeight = height;
    jump->mJumps = jumps;
    return made(jump, duration);
}

JumpTo* JumpTo::clone() const
{
    return create(static_cast<float>(mDuration), mPosition, mHeight, mJumps);
}

void JumpTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
    mEnd = mPosition;
    mDelta = mPosition - mStart;
}

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* scale = new ScaleTo();
    scale->mEndX = scaleX;
    scale->mEndY = scaleY;
    return made(scale, duration);
}

ScaleTo* ScaleTo::clone() const
{
    return create(static_cast<float>(mDuration), mEndX, mEndY);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (mTarget)
        mTarget->setScale(lerp(mStartX, mEndX, t), lerp(mStartY, mEndY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    auto* scale = new ScaleBy();
    scale->mByX = scaleX;
    scale->mByY = scaleY;
    return made(scale, duration);
}

// Passes the factors, since mEndX and mEndY hold results for one particular target once the action
// has started.
ScaleBy* ScaleBy::clone() const
{
    return create(static_cast<float>(mDuration), mByX, mByY);
}

ScaleBy* ScaleBy::reverse() const
{
    // A factor of 0 has no inverse, so callers must expect null. Otherwise a factor of 4 is undone
    // by 0.25.
    if (mByX == 0 || mByY == 0)
        return nullptr;
    return create(static_cast<float>(mDuration), 1 / mByX, 1 / mByY);
}

void ScaleBy::startWithTarget(Node* target)
{
    // Must come first: it reads mStartX and mStartY, which the ends are built from. A start of 2
    // with a factor of 1.5 ends at 3.
    ScaleTo::startWithTarget(target);
    mEndX = mStartX * mByX;
    mEndY = mStartY * mByY;
}

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* rotate = new RotateTo();
    rotate->mDestination = degrees;
    return made(rotate, duration);
}

RotateTo* RotateTo::clone() const
{
    return create(static_cast<float>(mDuration), mDestination);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getRotation();
    // fmod keeps the sign and leaves a value between -360 and 360, which one correction brings
    // into -180 to 180. From 350 to 10 the difference is -340, which becomes 20, so the node turns
    // through 360 and not back.
    float diff = std::fmod(mDestination - mStart, 360.0f);
    if (diff > 180)
        diff -= 360;
    else if (diff < -180)
        diff += 360;
    mDiff = diff;
}

void RotateTo::update(float t)
{
    // The last value is the requested angle itself. In the example from 350 to 10 the rotation
    // climbs towards 370 and then becomes 10, the same direction.
    if (mTarget)
        mTarget->setRotation(t == 1.0f ? mDestination : mStart + mDiff * t);
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* rotate = new RotateBy();
    rotate->mDelta = degrees;
    return made(rotate, duration);
}

RotateBy* RotateBy::clone() const
{
    return create(static_cast<float>(mDuration), mDelta);
}

RotateBy* RotateBy::reverse() const
{
    return create(static_cast<float>(mDuration), -mDelta);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getRotation();
}

// The angle isn't reduced, so a delta of 720 makes two full turns.
void RotateBy::update(float t)
{
    if (mTarget)
        mTarget->setRotation(mStart + mDelta * t);
}

} // namespace engine
