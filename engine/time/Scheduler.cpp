/*
 * Runs per-frame node updates and timed callbacks from two lists: an update call walks the node
 * updates first, then the timers, with dt multiplied by the time scale. Scheduling goes through
 * add, which counts live timers per target, and unscheduling goes through remove, which marks the
 * timer dead. While mUpdating is set, remove leaves the entry in its list so that a walk in
 * progress stays valid, and compact drops the dead entries afterwards. Pausing is kept per target,
 * not per timer.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

namespace engine {

// One scheduled entry, in either list. A dead one stays allocated until compact, so runTimer can
// still read it after its callback has unscheduled it.
struct Scheduler::Timer {
    Ref* target = nullptr;
    std::string key;
    SEL_SCHEDULE selector = nullptr;
    bool bySelector = false;
    bool isUpdate = false;
    std::function<void(float)> callback;
    double interval = 0;
    double delay = 0;
    bool waitingForDelay = false;
    unsigned int repeat = REPEAT_FOREVER;
    unsigned int timesRun = 0;
    double elapsed = 0;
    bool dead = false;
    // Added during the current pass: it starts with the next frame.
    bool fresh = false;

    // A negative interval or delay counts as none.
    void setTiming(float newInterval, unsigned int newRepeat, float newDelay)
    {
        interval = std::max(0.f, newInterval);
        delay = std::max(0.f, newDelay);
        waitingForDelay = newDelay > 0;
        repeat = newRepeat;
    }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Matches live timers only, so a key unscheduled during a pass can be scheduled again before the
// dead entry is erased. Key and selector timers do not match each other, because bySelector must
// agree first.
Scheduler::Timer* Scheduler::findTimer(const Ref* target, const std::string& key, SEL_SCHEDULE selector,
                                       bool bySelector) const
{
    for (const auto& timer : mTimers) {
        if (timer->dead || timer->target != target || timer->bySelector != bySelector)
            continue;
        if (bySelector ? timer->selector == selector : timer->key == key)
            return timer.get();
    }
    return nullptr;
}

Scheduler::Timer* Scheduler::findUpdate(const Ref* target) const
{
    for (const auto& timer : mUpdates)
        if (!timer->dead && timer->target == target)
            return timer.get();
    return nullptr;
}

void Scheduler::add(std::unique_ptr<Timer> timer, bool paused)
{
    // The paused flag only matters for a target's first timer; later ones follow its state.
    if (timer->target) {
        // A target without live timers has no entry; the lookup then creates one with a count of
        // 0, which marks this timer as its first.
        auto& state = mTargets[timer->target];
        if (state.count == 0)
            state.paused = paused;
        ++state.count;
    }
    timer->fresh = mUpdating;
    if (timer->isUpdate)
        mUpdates.push_back(std::move(timer));
    else
        mTimers.push_back(std::move(timer));
}

// Accepts null and dead timers, so callers can pass a find result straight in and no timer is
// counted down twice.
void Scheduler::remove(Timer* timer)
{
    if (!timer || timer->dead)
        return;
    timer->dead = true;
    // Frees whatever the callback captured at once, even when the entry itself has to wait for
    // compaction.
    timer->callback = nullptr;
    if (timer->target) {
        auto it = mTargets.find(timer->target);
        // The last live timer takes the target's entry with it, and so its paused state: the next
        // scheduling uses its paused argument again.
        if (it != mTargets.end() && --it->second.count <= 0)
            mTargets.erase(it);
    }
    mNeedsCompact = true;
    if (!mUpdating)
        compact();
}

void Scheduler::compact()
{
    auto isDead = [](const std::unique_ptr<Timer>& timer) { return timer->dead; };
    std::erase_if(mUpdates, isDead);
    std::erase_if(mTimers, isDead);
    mNeedsCompact = false;
}

void Scheduler::scheduleUpdate(Node* target, bool paused)
{
    // One update entry per target: a second call is ignored, including its paused argument.
    if (!target || findUpdate(target))
        return;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->isUpdate = true;
    add(std::move(timer), paused);
}

void Scheduler::unscheduleUpdate(Node* target)
{
    remove(findUpdate(target));
}

void Scheduler::schedule(const std::function<void(float)>& callback, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key)
{
    if (!callback || key.empty())
        return;
    // The existing timer keeps its callback, repeat, delay and elapsed time. Once past any delay,
    // with 0.4 s elapsed, a change from 1 s to 0.5 s leaves 0.1 s to wait.
    if (Timer* existing = findTimer(target, key, nullptr, false)) {
        existing->interval = std::max(0.f, interval);
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->setTiming(interval, repeat, delay);
    add(std::move(timer), paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused)
{
    if (!selector || !target)
        return;
    if (Timer* existing = findTimer(target, "", selector, true)) {
        existing->interval = std::max(0.f, interval);
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->selector = selector;
    timer->bySelector = true;
    timer->setTiming(interval, repeat, delay);
    add(std::move(timer), paused);
}

void Scheduler::unschedule(const std::string& key, const Ref* target)
{
    remove(findTimer(target, key, nullptr, false));
}

void Scheduler::unschedule(SEL_SCHEDULE selector, const Ref* target)
{
    remove(findTimer(target, "", selector, true));
}

void Scheduler::unscheduleAllForTarget(const Ref* target)
{
    // No entry means no live timers, so the walk over both lists can be skipped.
    if (!target || !mTargets.count(target))
        return;
    removeWhere([target](const Timer& timer) { return timer.target == target; });
}

void Scheduler::unscheduleAll()
{
    removeWhere([](const Timer&) { return true; });
}

void Scheduler::removeWhere(const std::function<bool(const Timer&)>& match)
{
    // Compaction waits until the walk is over.
    bool wasUpdating = mUpdating;
    // Erasing from a list while looping over it would break the loop, so remove must see a pass in
    // progress. The old value is put back afterwards because a callback inside update may have
    // called this, and that outer walk still goes on.
    mUpdating = true;
    for (auto* list : {&mUpdates, &mTimers})
        for (auto& timer : *list)
            if (!timer->dead && match(*timer))
                remove(timer.get());
    mUpdating = wasUpdating;
    if (!mUpdating && mNeedsCompact)
        compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    return findTimer(target, key, nullptr, false) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const
{
    return findTimer(target, "", selector, true) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Ref* target) const
{
    return findUpdate(target) != nullptr;
}

void Scheduler::pauseTarget(const Ref* target)
{
    // Without a live timer there is no entry to mark, so pausing a target before scheduling
    // anything on it has no effect.
    if (auto it = mTargets.find(target); it != mTargets.end())
        it->second.paused = true;
}

void Scheduler::resumeTarget(const Ref* target)
{
    if (auto it = mTargets.find(target); it != mTargets.end())
        it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    auto it = mTargets.find(target);
    return it != mTargets.end() && it->second.paused;
}

std::size_t Scheduler::getTimerCount() const
{
    std::size_t count = 0;
    for (auto* list : {&mUpdates, &mTimers})
        for (auto& timer : *list)
            count += timer->dead ? 0 : 1;
    return count;
}

void Scheduler::fire(Timer& timer, float dt)
{
    // The target stays alive until its callback returns, even if the callback removes it.
    RefPtr<Ref> keep(timer.target);
    if (timer.bySelector) {
        (timer.target->*timer.selector)(dt);
    } else {
        auto callback = timer.callback; // the callback may unschedule (and so clear) itself
        callback(dt);
    }
}

void Scheduler::runTimer(Timer& timer, double dt)
{
    // With a repeat of 0 this is true after one run, with 2 after three.
    auto finished = [&timer] { return timer.repeat != REPEAT_FOREVER && timer.timesRun > timer.repeat; };
    auto runOnce = [&](double reported) {
        ++timer.timesRun;
        fire(timer, static_cast<float>(reported));
        if (!timer.dead && finished())
            remove(&timer);
    };

    timer.elapsed += dt;
    if (timer.waitingForDelay) {
        if (timer.elapsed < timer.delay - TIME_EPSILON)
            return;
        timer.waitingForDelay = false;
        // The first run reports the whole wait, and time beyond the delay counts towards the
        // interval. With a delay of 1 s, an interval of 0.5 s and 1.25 s elapsed, it reports 1.25
        // and carries 0.25 over.
        double reported = timer.elapsed;
        timer.elapsed -= timer.delay;
        runOnce(reported);
        if (timer.interval <= 0) {
            timer.elapsed = 0;
            return;
        }
    } else if (timer.interval <= 0) {
        timer.elapsed = 0;
        runOnce(dt);
        return;
    }
    // With 1.25 s elapsed and an interval of 0.5 s this runs twice and leaves 0.25. Subtracting
    // instead of resetting keeps the remainder, so uneven frames do not make the timer drift. A
    // callback that unschedules its timer ends the loop through the dead flag.
    while (!timer.dead && timer.elapsed >= timer.interval - TIME_EPSILON) {
        timer.elapsed -= timer.interval;
        runOnce(timer.interval);
    }
}

void Scheduler::update(float dt)
{
    double scaled = static_cast<double>(dt) * mTimeScale;
    mUpdating = true;
    // Clearing the marks here lets timers added during the last pass take part in this one.
    for (auto& timer : mUpdates)
        timer->fresh = false;
    for (auto& timer : mTimers)
        timer->fresh = false;

    // Indices, not iterators: callbacks may schedule more (appended, run from the next frame).
    for (std::size_t i = 0; i < mUpdates.size(); ++i) {
        // The list holds pointers, so the timer itself stays in place when a callback appends and
        // the vector grows.
        Timer* timer = mUpdates[i].get();
        if (timer->dead || timer->fresh || isTargetPaused(timer->target))
            continue;
        RefPtr<Ref> keep(timer->target);
        static_cast<Node*>(timer->target)->update(static_cast<float>(scaled));
    }
    // Timers come after the node updates, so one that is unscheduled by a node's update does not
    // run in this frame.
    for (std::size_t i = 0; i < mTimers.size(); ++i) {
        Timer* timer = mTimers[i].get();
        if (timer->dead || timer->fresh || (timer->target && isTargetPaused(timer->target)))
            continue;
        runTimer(*timer, scaled);
    }

    mUpdating = false;
    if (mNeedsCompact)
        compact();
}

} // namespace engine
