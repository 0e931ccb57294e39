#pragma once

#include "engine/input/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

// Hears one touch at a time. onTouchBegan answers true to claim the touch: only claimers hear
// its moves, end and cancel. A claimer that swallows keeps the began from listeners below it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { mSwallowTouches = swallow; }
    bool isSwallowTouches() const { return mSwallowTouches; }
    EventListenerTouchOneByOne* clone() override;
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    // Whether this listener claimed the touch with that id and has not heard its end yet.
    bool hasClaimed(int touchId) const;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool mSwallowTouches = false;
    std::vector<int> mClaimedTouches;
};

} // namespace engine
