#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Per-frame updates and timers, in order of scheduling. Time is accumulated in double; a
// wait of d seconds ends on the first frame whose elapsed time reaches d - 1e-6, and an
// interval timer fires once per whole interval elapsed in a frame. A target's timers do not
// advance while it is paused. Callbacks may unschedule themselves, remove their node or its
// parent, or replace the scene: removals take effect after the pass.
class Scheduler {
public:
    static constexpr double TIME_EPSILON = 1e-6;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Node::update(dt) every frame.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    // interval 0: every frame. repeat: extra runs after the first (REPEAT_FOREVER: no end).
    // delay: wait before the first run (0: the first run comes after one interval).
    // Scheduling the same key (or selector) on the same target again only updates the
    // interval. A null target is allowed for key timers (never paused).
    void schedule(const std::function<void(float)>& callback, Ref* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const std::function<void(float)>& callback, Ref* target, float interval, bool paused,
                  const std::string& key)
    {
        schedule(callback, target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused)
    {
        schedule(selector, target, interval, REPEAT_FOREVER, 0, paused);
    }
    void unschedule(const std::string& key, const Ref* target);
    void unschedule(SEL_SCHEDULE selector, const Ref* target);
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isUpdateScheduled(const Ref* target) const;

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Multiplies the dt of every timer; 1 by default.
    void setTimeScale(float scale) { mTimeScale = scale; }
    float getTimeScale() const { return mTimeScale; }

    // Advances by dt real seconds (the time scale is applied here).
    void update(float dt);
    std::size_t getTimerCount() const;

private:
    struct Timer;
    Timer* findTimer(const Ref* target, const std::string& key, SEL_SCHEDULE selector, bool bySelector) const;
    Timer* findUpdate(const Ref* target) const;
    void add(std::unique_ptr<Timer> timer, bool paused);
    void remove(Timer* timer);
    void removeWhere(const std::function<bool(const Timer&)>& match);
    void runTimer(Timer& timer, double dt);
    void fire(Timer& timer, float dt);
    void compact();

    std::vector<std::unique_ptr<Timer>> mUpdates;
    std::vector<std::unique_ptr<Timer>> mTimers;
    // Live timers per target, and whether the target is paused.
    struct TargetState {
        int count = 0;
        bool paused = false;
    };
    std::unordered_map<const Ref*, TargetState> mTargets;
    float mTimeScale = 1;
    bool mUpdating = false;
    bool mNeedsCompact = false;
};

} // namespace engine
