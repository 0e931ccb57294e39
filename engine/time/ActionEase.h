#pragma once

#include "engine/base/Log.h"
#include "engine/time/ActionInterval.h"

namespace engine {

// Runs an action with its progress bent by an easing curve. Every curve passes 0 at the start
// and exactly 1 at the end; some overshoot in between (back, elastic).
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return mInner; }
    // The curve itself, for t strictly between 0 and 1.
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    // A new, autoreleased Type around action; null (logged under name) without an action.
    template <class Type>
    static Type* wrap(ActionInterval* action, const char* name)
    {
        if (!action) {
            log("%s::create: no action", name);
            return nullptr;
        }
        auto* ease = new Type();
        ease->initWithAction(action);
        ease->autorelease();
        return ease;
    }

    ActionInterval* mInner = nullptr; // retained
};

// Curves with a rate (a power).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return mRate; }

protected:
    float mRate = 2;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    float ease(float t) const override;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    float ease(float t) const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
    float ease(float t) const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Pulls back a little before it goes.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Overshoots a little and settles.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    float ease(float t) const override;
};

// Springs past the end and swings in; `period` is the length of one swing in progress units.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    float ease(float t) const override;

private:
    float mPeriod = 0.3f;
};

} // namespace engine
