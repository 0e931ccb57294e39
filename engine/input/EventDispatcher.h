#pragma once

#include "engine/input/Touch.h"

#include <cstddef>
#include <vector>

namespace engine {

class EventListener;
class Node;
class Scene;

// Dispatches queued touches to single-touch listeners on the game thread. Listeners bound to
// a node are heard top-most first (reverse draw order of the running scene); fixed-priority
// listeners by their number (lower first, before scene-graph ones when negative).
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener until it is removed or its node goes away.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }

    // Queue side: any thread may enqueue (the window's mouse, the harness).
    static void queueTouch(Touch::Phase phase, int id, const Vec2& location);
    // Game thread: hands every queued touch to the running scene's listeners, in order.
    void dispatchQueuedTouches(Scene* running);
    // Drops queued touches (a fade is running); an open touch is cancelled for its claimer.
    void discardQueuedTouches();
    // Dispatches one touch at once (the queue's drain calls this).
    void dispatchTouch(Touch::Phase phase, int id, const Vec2& location, Scene* running);

    std::size_t getListenerCount() const;
    // Whether an enabled listener is bound to the node: a touch that reaches it may stop there.
    bool hasEnabledListener(const Node* node) const;

private:
    struct Impl;
    Impl* mImpl;
    bool mEnabled = true;
};

} // namespace engine
