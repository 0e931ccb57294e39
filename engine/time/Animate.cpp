/*
 * Plays an Animation on a sprite by turning the action's progress into a frame position counted
 * across all loops. create sets the duration to cover every loop, startWithTarget saves the
 * sprite's look if the animation asks for it, update shows frames, and stop puts the saved look
 * back. The animation and the saved frame and texture are retained by the action.
 */
#include "engine/time/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    if (!animation) {
        log("Animate::create: no animation");
        return nullptr;
    }
    auto* animate = new Animate();
    animation->retain();
    animate->mAnimation = animation;
    // An animation of 0.5 s with 3 loops lasts 1.5 s.
    animate->initWithDuration(static_cast<double>(animation->getDuration()) * animation->getLoops());
    animate->autorelease();
    return animate;
}

Animate::~Animate()
{
    if (mOriginalFrame)
        mOriginalFrame->release();
    if (mOriginalTexture)
        mOriginalTexture->release();
    // Needs no null check, because create refuses a null animation.
    mAnimation->release();
}

Animate* Animate::clone() const
{
    return create(mAnimation);
}

Animate* Animate::reverse() const
{
    std::vector<SpriteFrame*> frames(mAnimation->getFrames().rbegin(), mAnimation->getFrames().rend());
    Animation* backwards = Animation::create(frames, mAnimation->getDelayPerUnit(), mAnimation->getLoops());
    backwards->setRestoreOriginalFrame(mAnimation->getRestoreOriginalFrame());
    return create(backwards);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // No position is -1, so the first update after a start sets a frame. What an earlier run saved
    // is released before the new target's look is taken.
    mShown = -1;
    if (mOriginalFrame)
        mOriginalFrame->release();
    if (mOriginalTexture)
        mOriginalTexture->release();
    mOriginalFrame = nullptr;
    mOriginalTexture = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        log("Animate: the target is not a sprite");
        return;
    }
    if (mAnimation->getRestoreOriginalFrame()) {
        mOriginalFrame = sprite->getSpriteFrame();
        mOriginalTexture = sprite->getTexture();
        mOriginalRect = sprite->getTextureRect();
        if (mOriginalFrame)
            mOriginalFrame->retain();
        if (mOriginalTexture)
            mOriginalTexture->retain();
    }
}

void Animate::restoreOriginal()
{
    auto* sprite = dynamic_cast<Sprite*>(mTarget);
    if (!sprite || !mAnimation->getRestoreOriginalFrame())
        return;
    // A saved frame takes precedence; without one, the texture and its rect go back together.
    if (mOriginalFrame) {
        sprite->setSpriteFrame(mOriginalFrame);
    } else if (mOriginalTexture) {
        sprite->setTexture(mOriginalTexture);
        sprite->setTextureRect(mOriginalRect);
    }
}

void Animate::stop()
{
    // Comes before the base class's stop because it needs mTarget.
    restoreOriginal();
    ActionInterval::stop();
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(mTarget);
    const auto& frames = mAnimation->getFrames();
    if (!sprite || frames.empty())
        return;
    const auto count = static_cast<long long>(frames.size());
    const auto loops = static_cast<long long>(std::max(1u, mAnimation->getLoops()));
    long long position;
    if (t >= 1.0f) {
        position = loops * count - 1;
    } else {
        // With 4 frames and 2 loops there are 8 units: t = 0.6 gives 4.8, so position 4, the first
        // frame of the second loop. At t = 1 the position is 7, the last frame.
        const double units = std::max(0.0, static_cast<double>(t)) * static_cast<double>(loops * count);
        position = std::min(loops * count - 1, static_cast<long long>(std::floor(units)));
    }
    // The sprite is touched only when the position changes, so a frame set by other code stays
    // until then.
    if (position == mShown)
        return;
    mShown = position;
    sprite->setSpriteFrame(frames[static_cast<std::size_t>(position % count)]);
}

} // namespace engine
