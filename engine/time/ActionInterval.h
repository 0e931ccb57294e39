#pragma once

#include "engine/time/Action.h"

#include <vector>

namespace engine {

// An action that runs over a duration. Time is accumulated in double; the action ends on the
// first step whose elapsed time reaches the duration (within ACTION_TIME_EPSILON), and then at
// exactly its end value.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return mElapsed; }

protected:
    bool initWithDuration(double duration);
    // The last step of a create: the new action gets its duration and goes to the autorelease pool.
    template <class T>
    static T* made(T* action, float duration)
    {
        action->setDuration(duration);
        action->autorelease();
        return action;
    }

    double mElapsed = 0;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// What Sequence and Spawn share: their actions, retained for the group's life, and the
// progress that runs them by time.
class ActionGroup : public ActionInterval {
public:
    ~ActionGroup() override;
    void update(float t) override;

protected:
    // Retains the actions and keeps them, in order.
    void keep(const std::vector<FiniteTimeAction*>& actions);
    // Clones of the actions, in order, for the group's own clone.
    std::vector<FiniteTimeAction*> clonedActions() const;

    std::vector<FiniteTimeAction*> mActions; // retained
};

// Runs its actions one after another. The time left over when one ends goes to the next, so
// instant actions run in the same frame as the end of the one before them.
class Sequence : public ActionGroup {
public:
    // Sequence::create(a, b, c, nullptr); the list ends at the first null.
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void updateTime(double time) override;

private:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<double> mStarts;             // start time of each action
    std::size_t mCurrent = 0;
    bool mCurrentRunning = false;
};

// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionGroup {
public:
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void updateTime(double time) override;

private:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<bool> mFinished;
};

// Runs an action `times` times in a row (up to 2^32 - 1); every cycle restarts it on the
// target, and a frame that spans several cycles runs each of them.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(double time) override;
    FiniteTimeAction* getInnerAction() const { return mInner; }
    unsigned int getTimes() const { return mTimes; }

private:
    Repeat() = default;

    FiniteTimeAction* mInner = nullptr; // retained
    unsigned int mTimes = 0;
    unsigned int mCompleted = 0;
    bool mInnerRunning = false;
};

// Restarts an action every time it ends, until stopped; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void updateTime(double) override {}
    ActionInterval* getInnerAction() const { return mInner; }

private:
    RepeatForever() = default;

    ActionInterval* mInner = nullptr; // retained
    double mCycleStart = 0;
    bool mInnerRunning = false;
};

} // namespace engine
