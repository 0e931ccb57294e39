#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Float frame times add up a hair short of a duration; an action within this many seconds of
// its end counts as ended.
constexpr double ACTION_TIME_EPSILON = 1e-6;

// Something that changes a node over time. The action manager starts it on its target, steps
// it once per frame and stops it once it is done.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy, not started.
    virtual Action* clone() const = 0;
    // The action that undoes this one; null where no reverse is meaningful (the "to" kinds).
    virtual Action* reverse() const { return nullptr; }
    virtual void startWithTarget(Node* target);
    // Leaves the node as it is and forgets it.
    virtual void stop();
    // Advances by dt seconds (the manager calls this).
    virtual void step(float dt) = 0;
    // Puts the node at progress t (0 start, 1 end; easings pass values beyond).
    virtual void update(float t);
    virtual bool isDone() const = 0;

    Node* getTarget() const { return mTarget; }
    // The node the action was started on; kept after stop so the manager can find it.
    Node* getOriginalTarget() const { return mOriginalTarget; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }

protected:
    Action() = default;

    Node* mTarget = nullptr;
    Node* mOriginalTarget = nullptr;
    int mTag = INVALID_TAG;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return mDuration; }
    void setDuration(double duration) { mDuration = duration < 0 ? 0 : duration; }
    // Puts the node at `time` seconds after the start. Sequences and repeats drive their
    // children through this so that time stays exact in double.
    virtual void updateTime(double time);

protected:
    // Progress at `time`: exactly 1 from the end (within the epsilon) on.
    float progressAt(double time) const;

    double mDuration = 0;
};

} // namespace engine
