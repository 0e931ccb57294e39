#pragma once

namespace engine {

class Node;

// What a listener's handler is told besides the touch: the node it is bound to, and a way to
// keep the event from listeners further down.
class Event {
public:
    enum class Type { TOUCH };

    explicit Event(Type type) : mType(type) {}
    Type getType() const { return mType; }
    // The node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return mCurrentTarget; }
    void setCurrentTarget(Node* target) { mCurrentTarget = target; }
    // No later listener hears this event.
    void stopPropagation() { mStopped = true; }
    bool isStopped() const { return mStopped; }

private:
    Type mType;
    Node* mCurrentTarget = nullptr;
    bool mStopped = false;
};

} // namespace engine
