/*
 * Wraps an interval action and bends its progress. The wrapper takes the inner action's duration
 * and runs the clock; the inner action is started and stopped along with it but is not stepped,
 * only given ease(t) through update(). Since curves with overshoot pass values below 0 or above 1,
 * the inner action has to cope with those.
 */
#include "engine/time/ActionEase.h"

#include "engine/base/Log.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

} // namespace

// --- ActionEase ---

ActionEase::~ActionEase()
{
    if (mInner)
        mInner->release();
}

bool ActionEase::initWithAction(ActionInterval* action)
{
    // Keeps the inner action alive for as long as the wrapper; the destructor gives this reference
    // back.
    action->retain();
    mInner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void ActionEase::stop()
{
    mInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    // The ends bypass the curve, as not every formula hits them exactly: the elastic one with
    // period 0.3 gives about 1.0005 at t 1.
    if (t >= 1.0f)
        mInner->update(1.0f);
    else if (t <= 0.0f)
        mInner->update(0.0f);
    else
        mInner->update(ease(t));
}

// --- rate curves ---

#define ENGINE_EASE_WITH_RATE(Type)                                            \
    Type* Type::create(ActionInterval* action, float rate)                     \
    {                                                                          \
        auto* ease = wrap<Type>(action, #Type);                                \
        if (ease)                                                              \
            ease->mRate = rate;                                                \
        return ease;                                                           \
    }                                                                          \
    Type* Type::clone() const { return create(mInner->clone(), mRate); }

#define ENGINE_EASE_PLAIN(Type)                                                \
    Type* Type::create(ActionInterval* action) { return wrap<Type>(action, #Type); } \
    Type* Type::clone() const { return create(mInner->clone()); }

// clone() copies the inner action too, so the original and the copy share no running state.
ENGINE_EASE_WITH_RATE(EaseIn)
ENGINE_EASE_WITH_RATE(EaseOut)
ENGINE_EASE_WITH_RATE(EaseInOut)
ENGINE_EASE_PLAIN(EaseSineIn)
ENGINE_EASE_PLAIN(EaseSineOut)
ENGINE_EASE_PLAIN(EaseBackIn)
ENGINE_EASE_PLAIN(EaseBackOut)
ENGINE_EASE_PLAIN(EaseBounceOut)

#undef ENGINE_EASE_WITH_RATE
#undef ENGINE_EASE_PLAIN

float EaseIn::ease(float t) const
{
    // With rate 2, t 0.5 gives 0.25, a slow start.
    return std::pow(t, mRate);
}

float EaseOut::ease(float t) const
{
    // The inverse of EaseIn at the same rate: with rate 2, t 0.25 gives 0.5.
    return std::pow(t, 1 / mRate);
}

float EaseInOut::ease(float t) const
{
    // Doubling t gives each half its own 0 to 1 range. With rate 2, t 0.25 gives 0.125 and t 0.75
    // gives 0.875.
    t *= 2;
    if (t < 1)
        return 0.5f * std::pow(t, mRate);
    return 1.0f - 0.5f * std::pow(2 - t, mRate);
}

EaseInOut* EaseInOut::reverse() const
{
    // The curve is symmetric about its middle, so the reversed inner action keeps the same curve
    // and rate.
    ActionInterval* back = mInner->reverse();
    return back ? create(back, mRate) : nullptr;
}

// --- sine ---

float EaseSineIn::ease(float t) const
{
    return 1 - std::cos(t * kPi / 2);
}

ActionEase* EaseSineIn::reverse() const
{
    // Playing a slow start backwards gives a slow end, so the reverse pairs the reversed inner
    // action with the opposite curve. It is null when the inner action has no reverse.
    ActionInterval* back = mInner->reverse();
    return back ? EaseSineOut::create(back) : nullptr;
}

float EaseSineOut::ease(float t) const
{
    return std::sin(t * kPi / 2);
}

ActionEase* EaseSineOut::reverse() const
{
    ActionInterval* back = mInner->reverse();
    return back ? EaseSineIn::create(back) : nullptr;
}

// --- back ---

float EaseBackIn::ease(float t) const
{
    // Dips below 0 early on: t 0.5 gives about -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

ActionEase* EaseBackIn::reverse() const
{
    ActionInterval* back = mInner->reverse();
    return back ? EaseBackOut::create(back) : nullptr;
}

float EaseBackOut::ease(float t) const
{
    // Mirrors EaseBackIn, being 1 minus that curve at 1 - t, so t 0.5 gives about 1.088.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

ActionEase* EaseBackOut::reverse() const
{
    ActionInterval* back = mInner->reverse();
    return back ? EaseBackIn::create(back) : nullptr;
}

// --- bounce ---

float EaseBounceOut::ease(float t) const
{
    // Four falls, each a parabola a quarter as high as the one before.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f)
        return k * t * t;
    if (t < 2 / 2.75f) {
        // Centres the parabola on the middle of this bounce, where the value is lowest at 0.75; it
        // is back at 1 when t reaches 2 / 2.75. The later branches work alike.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// --- elastic ---

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    auto* ease = wrap<EaseElasticOut>(action, "EaseElasticOut");
    // A period of zero or less falls back to 0.3, as ease() divides by it.
    if (ease)
        ease->mPeriod = period > 0 ? period : 0.3f;
    return ease;
}

EaseElasticOut* EaseElasticOut::clone() const
{
    return create(mInner->clone(), mPeriod);
}

float EaseElasticOut::ease(float t) const
{
    // A quarter period of shift puts the sine at -1 for t 0, so the curve starts from 0.
    const float shift = mPeriod / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / mPeriod) + 1;
}

} // namespace engine
