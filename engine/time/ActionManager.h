#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node; one per Director, updated once per frame after the timers.
// Holds a retain on each running action and on its target while it runs.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // dt already carries the global time scale.
    void update(float dt);

private:
    struct Element;
    std::unordered_map<const Node*, Element*> mTargets;
    // Elements in order of their target's first action, for a stable update order; null where
    // one went away during an update.
    std::vector<Element*> mOrder;
    Element* mCurrentTarget = nullptr;
    bool mCurrentTargetSalvaged = false;

    Element* findOrAddElement(Node* target, bool paused);
    // Drops the element's entry; deletion waits while the element is being stepped.
    void deleteElement(Element* element);
    void compactOrder();
    // Targets paused while they had no action: their next actions start paused. Not retained;
    // removeAllActionsFromTarget forgets a target.
    std::unordered_set<const Node*> mPausedTargets;
    bool mUpdating = false;
    bool mOrderHasGaps = false;
};

} // namespace engine
