/*
 * Actions of no length that do their work in a single update(). Run alone, they are driven by
 * step(), which also marks them done; inside a sequence, spawn or repeat they are driven by
 * updateTime(), and the container keeps track of what has finished. The work may remove the node
 * and stop or release the running action, so the order of statements around it matters.
 */
#include "engine/time/ActionInstant.h"

namespace engine {

namespace {

template <class T>
T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}

} // namespace

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    // Cleared on each start, so the same action can run again.
    mDone = false;
}

void ActionInstant::step(float)
{
    // Set before the work, because a called function may end this action's life and no member may
    // be touched afterwards.
    mDone = true;
    update(1);
}

void ActionInstant::updateTime(double)
{
    // Fires whatever the time is; the caller must hold back until the action is reached.
    update(1);
}

// --- Show / Hide / Place ---

Show* Show::create()
{
    return autoreleased(new Show());
}

Show* Show::clone() const
{
    return create();
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    if (mTarget)
        mTarget->setVisible(true);
}

Hide* Hide::create()
{
    return autoreleased(new Hide());
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    if (mTarget)
        mTarget->setVisible(false);
}

Place* Place::create(const Vec2& position)
{
    auto* place = new Place();
    place->mPosition = position;
    return autoreleased(place);
}

Place* Place::clone() const
{
    return create(mPosition);
}

void Place::update(float)
{
    if (mTarget)
        mTarget->setPosition(mPosition);
}

// --- RemoveSelf ---

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* remove = new RemoveSelf();
    remove->mCleanup = cleanup;
    return autoreleased(remove);
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(mCleanup);
}

void RemoveSelf::update(float)
{
    // Removal can stop this very action, so nothing follows it here.
    if (mTarget)
        mTarget->removeFromParentAndCleanup(mCleanup);
}

// --- CallFunc ---

CallFunc* CallFunc::create(const std::function<void()>& function)
{
    auto* call = new CallFunc();
    call->mFunction = function;
    return autoreleased(call);
}

CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector)
{
    auto* call = new CallFunc();
    call->mSelectorTarget = selectorTarget;
    call->mSelector = selector;
    // Balanced by the release in the destructor. A null target is accepted, and update then does
    // nothing.
    if (selectorTarget)
        selectorTarget->retain();
    return autoreleased(call);
}

CallFunc::~CallFunc()
{
    if (mSelectorTarget)
        mSelectorTarget->release();
}

CallFunc* CallFunc::clone() const
{
    // The target tells which create() made this action; a copy of the selector form retains the
    // target for itself.
    if (mSelectorTarget)
        return create(mSelectorTarget, mSelector);
    return create(mFunction);
}

void CallFunc::update(float)
{
    if (mFunction) {
        // A copy: the function may end this action's life (it removes the node).
        auto function = mFunction;
        function();
    } else if (mSelectorTarget && mSelector) {
        // Holds the object through the call, in case the call destroys this action and drops its
        // reference.
        RefPtr<Ref> keep(mSelectorTarget);
        (mSelectorTarget->*mSelector)();
    }
}

// --- CallFuncN ---

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function)
{
    auto* call = new CallFuncN();
    call->mFunction = function;
    return autoreleased(call);
}

CallFuncN* CallFuncN::clone() const
{
    return create(mFunction);
}

void CallFuncN::update(float)
{
    // Without a target there is no node to hand over, so the function is not called.
    if (mFunction && mTarget) {
        // Copied for the same reason as in CallFunc: the function may destroy this action while it
        // runs.
        auto function = mFunction;
        function(mTarget);
    }
}

} // namespace engine
