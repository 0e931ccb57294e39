/*
 * Makes and copies single-touch listeners and tells which touch ids one holds; the EventDispatcher
 * writes that id list.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

// Claimed touches are not copied, so the copy hears nothing of a touch the original is holding.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone()
{
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->mSwallowTouches = mSwallowTouches;
    copy->setEnabled(isEnabled());
    return copy;
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const
{
    return std::find(mClaimedTouches.begin(), mClaimedTouches.end(), touchId) != mClaimedTouches.end();
}

} // namespace engine
