/*
 * Actions that run over time, and the containers that build longer ones from them. step() adds
 * frame time to mElapsed and hands the total to updateTime(), which the containers translate into
 * each child's local time in seconds. Containers retain their children, start and stop them, and
 * drive them through updateTime(), not step(). A child's work may stop its container, which clears
 * mTarget, so the loops test mTarget after driving a child to its end and leave at once if it is
 * null.
 */
#include "engine/time/ActionInterval.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {

// Keeps the list up to its first null (the end marker of the variadic create).
std::vector<FiniteTimeAction*> untilFirstNull(const std::vector<FiniteTimeAction*>& actions)
{
    // A list of a, null, b yields just a; without a null the whole list is kept.
    auto end = std::find(actions.begin(), actions.end(), nullptr);
    return std::vector<FiniteTimeAction*>(actions.begin(), end);
}

} // namespace

// --- ActionInterval ---

bool ActionInterval::initWithDuration(double duration)
{
    setDuration(duration);
    mElapsed = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    mElapsed = 0;
}

void ActionInterval::step(float dt)
{
    // Summed in double, so small frame times lose little over a long action.
    mElapsed += dt;
    // The last step lands exactly on the end, whatever the float rounding of the frames.
    updateTime(isDone() ? mDuration : mElapsed);
}

bool ActionInterval::isDone() const
{
    // With duration 0 this holds right after the start, and the first step goes straight to the
    // end.
    return mElapsed >= mDuration - ACTION_TIME_EPSILON;
}

// --- DelayTime ---

DelayTime* DelayTime::create(float duration)
{
    return made(new DelayTime(), duration);
}

DelayTime* DelayTime::clone() const
{
    return create(static_cast<float>(mDuration));
}

DelayTime* DelayTime::reverse() const
{
    return clone();
}

// --- ActionGroup ---

ActionGroup::~ActionGroup()
{
    // One release per entry, matching keep(); an action listed twice was retained twice.
    for (FiniteTimeAction* action : mActions)
        action->release();
}

void ActionGroup::update(float t)
{
    // An easing supplies progress, not seconds: 0.25 of a 2 second group becomes 0.5 seconds.
    // Values outside 0 to 1 give times outside the duration.
    updateTime(static_cast<double>(t) * mDuration);
}

void ActionGroup::keep(const std::vector<FiniteTimeAction*>& actions)
{
    for (FiniteTimeAction* action : actions) {
        action->retain();
        mActions.push_back(action);
    }
}

std::vector<FiniteTimeAction*> ActionGroup::clonedActions() const
{
    std::vector<FiniteTimeAction*> copies;
    // clone() is declared on Action; the cast relies on a finite action cloning to a finite one.
    for (FiniteTimeAction* action : mActions)
        copies.push_back(static_cast<FiniteTimeAction*>(action->clone()));
    return copies;
}

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* sequence = new Sequence();
    sequence->initWithActions(untilFirstNull(actions));
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    // A null second action ends the list early and leaves a sequence of one.
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    keep(actions);
    double start = 0;
    for (FiniteTimeAction* action : mActions) {
        // Durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3. The starts are fixed here,
        // so a child's duration must not change afterwards.
        mStarts.push_back(start);
        start += action->getDuration();
    }
    return initWithDuration(start);
}

Sequence* Sequence::clone() const
{
    return create(clonedActions());
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    // Back to front, with each child reversed. One child without a reverse makes the whole result
    // null, as a partial undo would leave the node elsewhere.
    for (auto it = mActions.rbegin(); it != mActions.rend(); ++it) {
        auto* back = dynamic_cast<FiniteTimeAction*>((*it)->reverse());
        if (!back)
            return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mCurrent = 0;
    // No child starts yet. Each starts when its turn comes, so that it reads the node as the
    // children before it left it.
    mCurrentRunning = false;
}

void Sequence::stop()
{
    // Only the child in progress needs stopping: earlier ones were stopped as they ended and later
    // ones have not started.
    if (mCurrentRunning && mCurrent < mActions.size())
        mActions[mCurrent]->stop();
    mCurrentRunning = false;
    ActionInterval::stop();
}

void Sequence::updateTime(double time)
{
    // One long frame can finish several children. With durations 1, 0 and 2, a jump from 0.9 to
    // 1.5 ends the first, fires the second and starts the third at 0.5. mCurrent only moves
    // forward during a run, so when an overshooting curve lets time fall back, finished children
    // stay finished.
    while (mTarget && mCurrent < mActions.size()) {
        FiniteTimeAction* action = mActions[mCurrent];
        if (!mCurrentRunning) {
            action->startWithTarget(mTarget);
            mCurrentRunning = true;
        }
        const double duration = action->getDuration();
        const double local = time - mStarts[mCurrent];
        if (local < duration - ACTION_TIME_EPSILON) {
            // Not yet at its end; an instant action not yet reached must not fire.
            if (duration > 0)
                action->updateTime(std::max(local, 0.0));
            return;
        }
        // Gives the child its exact end before the next one starts, however far the frame went
        // past it.
        action->updateTime(duration);
        if (!mTarget)
            return; // the action stopped this sequence (a call that removed the node)
        action->stop();
        mCurrentRunning = false;
        ++mCurrent;
    }
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* spawn = new Spawn();
    spawn->initWithActions(untilFirstNull(actions));
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    keep(actions);
    double longest = 0;
    // The spawn lasts as long as its longest child: durations 1 and 3 give 3. An empty list gives
    // 0.
    for (FiniteTimeAction* action : mActions)
        longest = std::max(longest, action->getDuration());
    mFinished.assign(mActions.size(), false);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const
{
    return create(clonedActions());
}

Spawn* Spawn::reverse() const
{
    // Order is kept, since the children run together. As in Sequence, one missing reverse makes
    // the result null.
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : mActions) {
        auto* back = dynamic_cast<FiniteTimeAction*>(action->reverse());
        if (!back)
            return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mFinished.assign(mActions.size(), false);
    // All children start at once and read the node's state before any of them has changed it.
    for (FiniteTimeAction* action : mActions)
        action->startWithTarget(target);
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < mActions.size(); ++i) {
        // A null mTarget means the spawn was not started or has been stopped already, and
        // mFinished marks children that updateTime stopped. Together they keep a child from being
        // stopped twice.
        if (mTarget && !mFinished[i])
            mActions[i]->stop();
        mFinished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::updateTime(double time)
{
    for (std::size_t i = 0; i < mActions.size() && mTarget; ++i) {
        // Without this skip an instant child would fire again on every later frame.
        if (mFinished[i])
            continue;
        FiniteTimeAction* action = mActions[i];
        const double duration = action->getDuration();
        // At time 0 a child of no length fails this test and fires in the first update.
        if (time < duration - ACTION_TIME_EPSILON) {
            action->updateTime(std::max(time, 0.0));
            continue;
        }
        action->updateTime(duration);
        if (!mTarget)
            return;
        action->stop();
        mFinished[i] = true;
    }
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    if (!action) {
        log("Repeat::create: no action");
        return nullptr;
    }
    auto* repeat = new Repeat();
    action->retain();
    repeat->mInner = action;
    repeat->mTimes = times;
    // A 0.5 second action repeated 4 times lasts 2 seconds. With 0 times the length is 0 and the
    // loop in updateTime does not run the action.
    repeat->initWithDuration(action->getDuration() * static_cast<double>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat()
{
    if (mInner)
        mInner->release();
}

Repeat* Repeat::clone() const
{
    return create(static_cast<FiniteTimeAction*>(mInner->clone()), mTimes);
}

Repeat* Repeat::reverse() const
{
    auto* back = dynamic_cast<FiniteTimeAction*>(mInner->reverse());
    // Reversing the single cycle is enough, since all the repeats are alike.
    return back ? create(back, mTimes) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mCompleted = 0;
    mInnerRunning = false;
}

void Repeat::stop()
{
    // Between cycles the inner action is already stopped, so the flag guards against a second
    // stop.
    if (mInnerRunning)
        mInner->stop();
    mInnerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    updateTime(static_cast<double>(t) * mDuration);
}

void Repeat::updateTime(double time)
{
    const double cycle = mInner->getDuration();
    // With a cycle of 0.5, going from 0.9 to 1.2 ends the second cycle and enters the third at
    // 0.2. A cycle of no length passes the end test each time, so all its repeats happen in one
    // update.
    while (mTarget && mCompleted < mTimes) {
        if (!mInnerRunning) {
            // Starting anew for each cycle makes the inner action read the node again, so a TintBy
            // adds its offset to the colour the last cycle left.
            mInner->startWithTarget(mTarget);
            mInnerRunning = true;
        }
        const double local = time - cycle * static_cast<double>(mCompleted);
        if (local < cycle - ACTION_TIME_EPSILON) {
            if (cycle > 0)
                mInner->updateTime(std::max(local, 0.0));
            return;
        }
        mInner->updateTime(cycle);
        if (!mTarget)
            return;
        mInner->stop();
        mInnerRunning = false;
        ++mCompleted;
    }
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever::create: no action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    action->retain();
    repeat->mInner = action;
    // The duration is that of one cycle, although step() goes on past it.
    repeat->initWithDuration(action->getDuration());
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever()
{
    if (mInner)
        mInner->release();
}

RepeatForever* RepeatForever::clone() const
{
    return create(mInner->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    // Null when the inner action has no reverse.
    ActionInterval* back = mInner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mCycleStart = 0;
    mInnerRunning = false;
}

void RepeatForever::stop()
{
    if (mInnerRunning)
        mInner->stop();
    mInnerRunning = false;
    ActionInterval::stop();
}

// Works from mElapsed directly instead of through updateTime(), as there is no end to clamp to.
// The loop catches up on all the cycles a long frame covers and leaves when a cycle is under way
// or the action has been stopped.
void RepeatForever::step(float dt)
{
    mElapsed += dt;
    const double cycle = mInner->getDuration();
    while (mTarget) {
        if (!mInnerRunning) {
            mInner->startWithTarget(mTarget);
            mInnerRunning = true;
        }
        const double local = mElapsed - mCycleStart;
        // The first test sends a cycle of next to no length on to the branch below, which ends the
        // frame.
        if (cycle > ACTION_TIME_EPSILON && local < cycle - ACTION_TIME_EPSILON) {
            mInner->updateTime(std::max(local, 0.0));
            return;
        }
        mInner->updateTime(cycle);
        if (!mTarget)
            return;
        mInner->stop();
        mInnerRunning = false;
        if (cycle <= ACTION_TIME_EPSILON) {
            // A cycle of no length runs once per frame rather than without end.
            mCycleStart = mElapsed;
            return;
        }
        // Advances by one cycle, not to mElapsed, so the surplus carries over: with a cycle of 0.5
        // and 0.6 elapsed, the next cycle begins at 0.1 and the rhythm does not drift.
        mCycleStart += cycle;
    }
}

} // namespace engine
