#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/time/Action.h"

#include <functional>

namespace engine {

// An action that does its work once, in the step that reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return mDone; }
    void updateTime(double time) override;

protected:
    bool mDone = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

// Puts the node at a point.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 mPosition;
};

// Takes the node out of its parent; with cleanup its actions and timers stop for good.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool mCleanup = true;
};

// Calls a function. The function may remove the node or replace the scene.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    // A member function of a reference-counted object, which is retained until the call is gone.
    static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);
    ~CallFunc() override;
    CallFunc* clone() const override;
    void update(float t) override;

private:
    std::function<void()> mFunction;
    Ref* mSelectorTarget = nullptr;
    SEL_CallFunc mSelector = nullptr;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    CallFuncN* clone() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> mFunction;
};

} // namespace engine
