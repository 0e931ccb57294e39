#include "engine/input/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct QueuedTouch {
    Touch::Phase phase;
    int id;
    Vec2 location;
};

// The one queue the window, the harness and any thread feed.
struct TouchQueue {
    std::mutex mutex;
    std::vector<QueuedTouch> touches;
};

TouchQueue& touchQueue()
{
    static TouchQueue queue;
    return queue;
}

bool isInScene(const Node* node, const Scene* running)
{
    if (!running)
        return false;
    while (node->getParent())
        node = node->getParent();
    return node == running;
}

// Ranks every node that carries a listener by draw order: children of negative z first, then
// the node, then its other children (already sorted by z, then arrival).
void rankInDrawOrder(const Node* node, const std::unordered_map<const Node*, std::size_t>& wanted,
                     std::unordered_map<const Node*, std::size_t>& ranks, std::size_t& next)
{
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankInDrawOrder(children[i], wanted, ranks, next);
    if (wanted.count(node))
        ranks[node] = next++;
    for (; i < children.size(); ++i)
        rankInDrawOrder(children[i], wanted, ranks, next);
}

} // namespace

struct EventDispatcher::Impl {
    std::vector<EventListener*> listeners; // retained, in order of addition
    uint64_t nextOrder = 0;
    std::map<int, Touch*> openTouches;     // retained, by touch id

    // What an order of listeners was made from: it holds while none of these moves on.
    struct OrderKey {
        uint64_t tree = 0;
        uint64_t listeners = 0;
        const Scene* running = nullptr;
        bool operator==(const OrderKey&) const = default;
    };
    // Moves on with every listener added or removed.
    uint64_t listenersVersion = 0;
    // The last order made, kept until the scene tree or the listeners change.
    std::vector<EventListener*> order;
    OrderKey orderKey;
    bool hasOrder = false;
    // The listeners that claimed each open touch, first to last in the order they were met in.
    struct Claim {
        std::vector<RefPtr<EventListener>> listeners;
        OrderKey key;
    };
    std::map<int, Claim> claims;

    OrderKey currentKey(const Scene* running) const
    {
        return OrderKey { Node::getTreeGeneration(), listenersVersion, running };
    }

    // A null node gives a fixed-priority listener. An added listener is not added again.
    void add(EventListener* listener, Node* node, int fixedPriority)
    {
        if (listener->mRegistered) {
            log("EventDispatcher: the listener is already added");
            return;
        }
        listener->mSceneGraph = node != nullptr;
        listener->mNode.reset(node);
        listener->mFixedPriority = fixedPriority;
        listener->retain();
        listener->mRegistered = true;
        listener->mOrderOfAddition = nextOrder++;
        listeners.push_back(listener);
        ++listenersVersion;
    }

    void remove(EventListener* listener)
    {
        auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (it == listeners.end())
            return;
        listeners.erase(it);
        ++listenersVersion;
        listener->mRegistered = false;
        if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            static_cast<EventListenerTouchOneByOne*>(listener)->mClaimedTouches.clear();
        listener->release();
    }

    // Whether a listener met during a dispatch is still heard: not removed or disabled by an
    // earlier handler, and its node still in the running scene.
    static bool heard(const EventListener* listener, const Scene* running)
    {
        if (!listener->mRegistered || !listener->mEnabled)
            return false;
        const Node* node = listener->mNode.get();
        return !listener->mSceneGraph || (node && isInScene(node, running));
    }

    // Scene-graph listeners whose node has been destroyed go away.
    void pruneOrphans()
    {
        std::vector<EventListener*> orphans;
        for (EventListener* listener : listeners) {
            if (listener->mSceneGraph && !listener->mNode.get())
                orphans.push_back(listener);
        }
        for (EventListener* listener : orphans)
            remove(listener);
    }

    // Who hears a touch, first to last: negative fixed priorities, then nodes of the running
    // scene top-most first, then the other fixed priorities. Made again only when the scene
    // tree or the listeners have changed since.
    std::vector<RefPtr<EventListener>> ordered(const Scene* running)
    {
        if (!hasOrder || !(orderKey == currentKey(running)))
            makeOrder(running);
        return std::vector<RefPtr<EventListener>>(order.begin(), order.end());
    }

    void makeOrder(const Scene* running)
    {
        pruneOrphans();
        std::vector<EventListener*> before, graph, after;
        std::unordered_map<const Node*, std::size_t> wanted;
        for (EventListener* listener : listeners) {
            if (listener->mSceneGraph) {
                graph.push_back(listener);
                wanted.emplace(listener->mNode.get(), 0);
            } else if (listener->mFixedPriority < 0) {
                before.push_back(listener);
            } else {
                after.push_back(listener);
            }
        }
        auto byPriority = [](const EventListener* a, const EventListener* b) {
            if (a->mFixedPriority != b->mFixedPriority)
                return a->mFixedPriority < b->mFixedPriority;
            return a->mOrderOfAddition < b->mOrderOfAddition;
        };
        std::sort(before.begin(), before.end(), byPriority);
        std::sort(after.begin(), after.end(), byPriority);

        std::unordered_map<const Node*, std::size_t> ranks;
        if (running && !graph.empty()) {
            std::size_t next = 0;
            rankInDrawOrder(running, wanted, ranks, next);
        }
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](const EventListener* l) { return !ranks.count(l->mNode.get()); }),
                    graph.end());
        std::sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            const std::size_t rankA = ranks[a->mNode.get()], rankB = ranks[b->mNode.get()];
            if (rankA != rankB)
                return rankA > rankB; // drawn last is hit first
            return a->mOrderOfAddition < b->mOrderOfAddition;
        });

        order.clear();
        for (auto* group : { &before, &graph, &after })
            order.insert(order.end(), group->begin(), group->end());
        orderKey = currentKey(running);
        hasOrder = true;
        }

    // The listeners that still hold touch `id`, first to last: those that claimed it at its
    // began, unless the order has changed since (then the claimers in today's order).
    std::vector<RefPtr<EventListener>> claimersOf(int id, const Scene* running)
    {
        std::vector<RefPtr<EventListener>> claimers;
        auto found = claims.find(id);
        if (found != claims.end() && found->second.key == currentKey(running))
            claimers = found->second.listeners;
        else
            claimers = ordered(running);
        std::erase_if(claimers, [id](const RefPtr<EventListener>& listener) {
            return !static_cast<EventListenerTouchOneByOne*>(listener.get())->hasClaimed(id);
        });
        return claimers;
    }
};

EventDispatcher::EventDispatcher()
    : mImpl(new Impl())
{
}

EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
    for (auto& entry : mImpl->openTouches)
        entry.second->release();
    delete mImpl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node || !listener->checkAvailable()) {
        log("EventDispatcher: listener without a node or a began handler is not added");
        return;
    }
    mImpl->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (!listener || !listener->checkAvailable()) {
        log("EventDispatcher: listener without a began handler is not added");
        return;
    }
    mImpl->add(listener, nullptr, fixedPriority);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener)
        mImpl->remove(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target)
        return;
    std::vector<EventListener*> bound;
    for (EventListener* listener : mImpl->listeners) {
        if (listener->mSceneGraph && listener->mNode.get() == target)
            bound.push_back(listener);
    }
    for (EventListener* listener : bound)
        mImpl->remove(listener);
    if (recursive) {
        for (Node* child : target->getChildren())
            removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<EventListener*> all = mImpl->listeners;
    for (EventListener* listener : all)
        mImpl->remove(listener);
}

std::size_t EventDispatcher::getListenerCount() const
{
    return static_cast<std::size_t>(std::count_if(mImpl->listeners.begin(), mImpl->listeners.end(),
        [](const EventListener* l) { return !l->isSceneGraphPriority() || l->getAssociatedNode() != nullptr; }));
}

bool EventDispatcher::hasEnabledListener(const Node* node) const
{
    return node && std::any_of(mImpl->listeners.begin(), mImpl->listeners.end(), [node](const EventListener* l) {
        return l->isSceneGraphPriority() && l->isEnabled() && l->getAssociatedNode() == node;
    });
}

void EventDispatcher::queueTouch(Touch::Phase phase, int id, const Vec2& location)
{
    TouchQueue& queue = touchQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.touches.push_back({phase, id, location});
}

void EventDispatcher::dispatchQueuedTouches(Scene* running)
{
    std::vector<QueuedTouch> touches;
    {
        TouchQueue& queue = touchQueue();
        std::lock_guard<std::mutex> lock(queue.mutex);
        touches.swap(queue.touches);
    }
    for (const QueuedTouch& touch : touches)
        dispatchTouch(touch.phase, touch.id, touch.location, running);
}

void EventDispatcher::discardQueuedTouches()
{
    {
        TouchQueue& queue = touchQueue();
        std::lock_guard<std::mutex> lock(queue.mutex);
        queue.touches.clear();
    }
    // A finger that was down when the fade began is over for whoever held it.
    std::vector<int> open;
    for (const auto& entry : mImpl->openTouches)
        open.push_back(entry.first);
    for (int id : open) {
        auto found = mImpl->openTouches.find(id);
        if (found == mImpl->openTouches.end())
            continue;
        RefPtr<Touch> touch(found->second);
        found->second->release();
        mImpl->openTouches.erase(found);
        mImpl->claims.erase(id);
        std::vector<RefPtr<EventListener>> claimers;
        for (EventListener* listener : mImpl->listeners) {
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
            if (touchListener->hasClaimed(id))
                claimers.emplace_back(listener);
        }
        Event event(Event::Type::TOUCH);
        for (const auto& listener : claimers) {
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
            auto& claimed = touchListener->mClaimedTouches;
            claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
            if (!listener->mRegistered || !listener->mEnabled || !touchListener->onTouchCancelled)
                continue;
            if (listener->mSceneGraph && !listener->mNode.get())
                continue;
            event.setCurrentTarget(listener->mNode.get());
            touchListener->onTouchCancelled(touch.get(), &event);
        }
    }
}

void EventDispatcher::dispatchTouch(Touch::Phase phase, int id, const Vec2& location, Scene* running)
{
    if (!mEnabled)
        return;
    Impl& impl = *mImpl;

    if (phase == Touch::Phase::BEGAN) {
        if (impl.openTouches.count(id)) {
            // The same finger again without an end: close the old touch first.
            dispatchTouch(Touch::Phase::CANCELLED, id, location, running);
        }
        Touch* touch = Touch::create(id, location);
        touch->retain();
        impl.openTouches[id] = touch;
        RefPtr<Touch> keep(touch);
        Event event(Event::Type::TOUCH);
        std::vector<RefPtr<EventListener>> order = impl.ordered(running);
        Impl::Claim claim { {}, impl.orderKey };
        for (const auto& listener : order) {
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
            if (!Impl::heard(listener.get(), running))
                continue;
            event.setCurrentTarget(listener->mNode.get());
            const bool claimed = touchListener->onTouchBegan && touchListener->onTouchBegan(touch, &event);
            if (claimed && listener->mRegistered) {
                touchListener->mClaimedTouches.push_back(id);
                claim.listeners.push_back(listener);
                if (touchListener->mSwallowTouches)
                    break;
            }
            if (event.isStopped())
                break;
        }
        // Kept for the touch's moves and end, unless a handler has already closed it.
        auto open = impl.openTouches.find(id);
        if (open != impl.openTouches.end() && open->second == touch)
            impl.claims[id] = std::move(claim);
        return;
    }

    auto found = impl.openTouches.find(id);
    if (found == impl.openTouches.end())
        return; // a move or end of a touch that never began here
    RefPtr<Touch> touch(found->second);
    touch->moveTo(location);
    const bool finishing = phase != Touch::Phase::MOVED;
    if (finishing) {
        found->second->release();
        impl.openTouches.erase(found);
    }

    std::vector<RefPtr<EventListener>> claimers = impl.claimersOf(id, running);
    if (finishing) {
        impl.claims.erase(id);
        // Every claim ends here, also of claimers that are not heard any more.
        for (EventListener* listener : impl.listeners) {
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener)->mClaimedTouches;
            claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
        }
    }
    Event event(Event::Type::TOUCH);
    for (const auto& listener : claimers) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        if (!Impl::heard(listener.get(), running))
            continue;
        event.setCurrentTarget(listener->mNode.get());
        const auto& handler = phase == Touch::Phase::MOVED   ? touchListener->onTouchMoved
                              : phase == Touch::Phase::ENDED ? touchListener->onTouchEnded
                                                             : touchListener->onTouchCancelled;
        if (handler) {
            auto call = handler; // the handler may remove its own listener
            call(touch.get(), &event);
        }
        if (event.isStopped())
            break;
    }
}

} // namespace engine
