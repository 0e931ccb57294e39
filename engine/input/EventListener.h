#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <cstdint>

namespace engine {

// Base of the listeners the EventDispatcher calls. A listener is bound either to a node (heard
// in the node's draw order, only while the node is in the running scene) or to a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE };

    Type getType() const { return mType; }
    // A disabled listener is skipped.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    // True from being added to a dispatcher until removed.
    bool isRegistered() const { return mRegistered; }
    // The node it is bound to; null for fixed-priority listeners and once the node is gone.
    Node* getAssociatedNode() const { return mNode.get(); }
    bool isSceneGraphPriority() const { return mSceneGraph; }
    int getFixedPriority() const { return mFixedPriority; }
    // A copy with the same handlers, not registered.
    virtual EventListener* clone() = 0;
    // True when the listener has what it needs to be added (a began handler for touches).
    virtual bool checkAvailable() const = 0;

protected:
    explicit EventListener(Type type) : mType(type) {}

private:
    friend class EventDispatcher;

    Type mType;
    bool mEnabled = true;
    bool mRegistered = false;
    bool mSceneGraph = false;
    WeakRef<Node> mNode;
    int mFixedPriority = 0;
    uint64_t mOrderOfAddition = 0;
};

} // namespace engine
