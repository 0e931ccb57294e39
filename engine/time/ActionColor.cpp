/*
 * Interval actions that animate a node's opacity, colour and visibility. Starting one records the
 * node's present state, and update(t) computes the new value from that record and t alone, so
 * rounding does not build up from frame to frame. A clone carries the settings but not the
 * recorded state, which is read again when the copy starts.
 */
#include "engine/time/ActionColor.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Easings overshoot; a channel stays within 0..255.
uint8_t channel(uint8_t from, uint8_t to, float t)
{
    // Returns the end value itself, free of float rounding.
    if (t == 1.0f)
        return to;
    // Float arithmetic lets the difference be negative: from 200 to 100 at t 0.25 gives 175.
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // Rounds and clamps as a long before narrowing, since 0 to 255 at t 1.1 gives about 280, which
    // would wrap in a uint8_t.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

uint8_t offsetChannel(uint8_t from, int16_t delta)
{
    // The sum is made in int, so 200 + 100 is 300 and clamps to 255 instead of wrapping.
    return static_cast<uint8_t>(std::clamp(static_cast<int>(from) + delta, 0, 255));
}

} // namespace

// --- FadeTo / FadeIn / FadeOut ---

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* fade = new FadeTo();
    fade->mEnd = opacity;
    return made(fade, duration);
}

FadeTo* FadeTo::clone() const
{
    return create(static_cast<float>(mDuration), mEnd);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (mTarget)
        mTarget->setOpacity(channel(mStart, mEnd, t));
}

FadeIn* FadeIn::create(float duration)
{
    auto* fade = new FadeIn();
    fade->mEnd = 255;
    return made(fade, duration);
}

FadeIn* FadeIn::clone() const
{
    return create(static_cast<float>(mDuration));
}

FadeTo* FadeIn::reverse() const
{
    // The reverse fades to 0, not to the opacity the node had before the fade in.
    return FadeOut::create(static_cast<float>(mDuration));
}

FadeOut* FadeOut::create(float duration)
{
    auto* fade = new FadeOut();
    fade->mEnd = 0;
    return made(fade, duration);
}

FadeOut* FadeOut::clone() const
{
    return create(static_cast<float>(mDuration));
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(static_cast<float>(mDuration));
}

// --- TintTo / TintBy ---

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    auto* tint = new TintTo();
    tint->mEnd = color;
    return made(tint, duration);
}

TintTo* TintTo::clone() const
{
    return create(static_cast<float>(mDuration), mEnd);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getColor();
}

void TintTo::update(float t)
{
    if (mTarget)
        mTarget->setColor(Color3B(channel(mStart.r, mEnd.r, t), channel(mStart.g, mEnd.g, t), channel(mStart.b, mEnd.b, t)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    auto* tint = new TintBy();
    tint->mDeltaR = deltaRed;
    tint->mDeltaG = deltaGreen;
    tint->mDeltaB = deltaBlue;
    return made(tint, duration);
}

TintBy* TintBy::clone() const
{
    return create(static_cast<float>(mDuration), mDeltaR, mDeltaG, mDeltaB);
}

TintBy* TintBy::reverse() const
{
    // Negating an int16_t yields an int, hence the casts back.
    return create(static_cast<float>(mDuration), static_cast<int16_t>(-mDeltaR), static_cast<int16_t>(-mDeltaG),
                  static_cast<int16_t>(-mDeltaB));
}

void TintBy::startWithTarget(Node* target)
{
    TintTo::startWithTarget(target);
    // Needs the mStart that TintTo::startWithTarget has just read. From here on the inherited
    // update treats this as a plain tint to mEnd.
    mEnd = Color3B(offsetChannel(mStart.r, mDeltaR), offsetChannel(mStart.g, mDeltaG), offsetChannel(mStart.b, mDeltaB));
}

// --- Blink ---

Blink* Blink::create(float duration, int times)
{
    auto* blink = new Blink();
    // At least one blink, so that update does not divide by zero.
    blink->mTimes = std::max(times, 1);
    return made(blink, duration);
}

Blink* Blink::clone() const
{
    return create(static_cast<float>(mDuration), mTimes);
}

Blink* Blink::reverse() const
{
    return clone();
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mOriginalVisible = target->isVisible();
}

void Blink::stop()
{
    // A blink stopped midway may have the node hidden, so its visibility is put back. This comes
    // before the base call, which clears mTarget.
    if (mTarget)
        mTarget->setVisible(mOriginalVisible);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!mTarget)
        return;
    if (t >= 1.0f) {
        mTarget->setVisible(mOriginalVisible);
        return;
    }
    // Each blink is hidden for its first half and shown for its second.
    const float slice = 1.0f / static_cast<float>(mTimes);
    // With 2 blinks a slice is 0.5: t 0.6 is 0.1 into the second slice and hidden, t 0.8 is 0.3
    // into it and visible.
    const float within = std::fmod(t, slice);
    mTarget->setVisible(within > slice / 2);
}

} // namespace engine
