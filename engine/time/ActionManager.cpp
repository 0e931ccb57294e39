/*
 * Steps the running actions, grouped into one Element per target: mTargets finds an element,
 * mOrder fixes the stepping order. Actions may add, remove or pause others while being stepped, so
 * a removal leaves nulls in the lists that update is still indexing, and these are swept
 * afterwards. mCurrentTarget marks the element being stepped; mCurrentTargetSalvaged tells update
 * that this element was dropped meanwhile and is left for it to delete.
 */
#include "engine/time/ActionManager.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/time/Action.h"

#include <algorithm>

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;       // retained while the element exists
    std::vector<Action*> actions; // retained; null where one was removed during the target's step
    bool paused = false;
    std::size_t slot = 0;         // index in mOrder
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    removeAllActions();
}

// The paused argument matters only for a new element; an existing one keeps its own state. A
// target in mPausedTargets starts paused whatever the argument says.
ActionManager::Element* ActionManager::findOrAddElement(Node* target, bool paused)
{
    auto found = mTargets.find(target);
    if (found != mTargets.end())
        return found->second;
    auto* element = new Element();
    element->target = target;
    element->paused = paused || mPausedTargets.count(target) > 0;
    element->slot = mOrder.size();
    target->retain();
    mTargets.emplace(target, element);
    mOrder.push_back(element);
    return element;
}

// The map entry goes before any release, so code run by a destructor no longer finds this element.
// The target is copied to a local because the element may already be deleted when the target is
// released.
void ActionManager::deleteElement(Element* element)
{
    mTargets.erase(element->target);
    mOrder[element->slot] = nullptr;
    mOrderHasGaps = true;
    for (Action* action : element->actions) {
        if (action)
            action->release();
    }
    element->actions.clear();
    Node* target = element->target;
    if (element == mCurrentTarget) {
        // update() still steps it; it deletes the element when the step returns.
        mCurrentTargetSalvaged = true;
    } else {
        delete element;
    }
    target->release();
    if (!mUpdating)
        compactOrder();
}

// Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's slot goes
// from 2 to 1. During an update deleteElement holds this back, because the loop there relies on
// fixed indices.
void ActionManager::compactOrder()
{
    if (!mOrderHasGaps)
        return;
    std::size_t next = 0;
    for (Element* element : mOrder) {
        if (!element)
            continue;
        element->slot = next;
        mOrder[next++] = element;
    }
    mOrder.resize(next);
    mOrderHasGaps = false;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        log("ActionManager::addAction: no action or no target");
        return;
    }
    Element* element = findOrAddElement(target, paused);
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        log("ActionManager::addAction: the action already runs on this target");
        return;
    }
    // Retained and listed before it starts, so a lookup made from startWithTarget already finds
    // it. If this target is being stepped right now, the new action lies past actionCount and
    // waits for the next update.
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    auto found = mTargets.find(action->getOriginalTarget());
    if (found == mTargets.end())
        return;
    Element* element = found->second;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it == element->actions.end())
        return;
    *it = nullptr;
    action->stop();
    action->release();
    // While this target is being stepped the null stays, so that update's index j still matches
    // the list; update then sweeps it and drops an emptied element itself.
    if (element != mCurrentTarget) {
        element->actions.erase(
            std::remove(element->actions.begin(), element->actions.end(), nullptr), element->actions.end());
        if (element->actions.empty())
            deleteElement(element);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (Action* action = getActionByTag(tag, target))
        removeAction(action);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    // Looks up afresh each round, since a removal can shift the list or delete the element.
    while (Action* action = getActionByTag(tag, target))
        removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    mPausedTargets.erase(target);
    auto found = mTargets.find(target);
    if (found == mTargets.end())
        return;
    Element* element = found->second;
    // Stop first, release after: a stop may look at the manager again.
    std::vector<Action*> actions = element->actions;
    for (Action* action : actions) {
        if (action)
            action->stop();
    }
    // A stop may have dropped the element already, so the pointer is only compared with the map's
    // entry before it is used.
    if (mTargets.count(target) && mTargets[target] == element)
        deleteElement(element);
}

void ActionManager::removeAllActions()
{
    std::vector<Node*> targets;
    for (const Element* element : mOrder) {
        if (element)
            targets.push_back(element->target);
    }
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
    mPausedTargets.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    auto found = mTargets.find(target);
    if (found == mTargets.end())
        return nullptr;
    for (Action* action : found->second->actions) {
        if (action && action->getTag() == tag)
            return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    auto found = mTargets.find(target);
    if (found == mTargets.end())
        return 0;
    // Slots emptied during a step don't count; paused actions do.
    const auto& actions = found->second->actions;
    return static_cast<std::size_t>(
        std::count_if(actions.begin(), actions.end(), [](Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const
{
    std::size_t count = 0;
    for (const auto& entry : mTargets)
        count += getNumberOfRunningActionsInTarget(entry.first);
    return count;
}

void ActionManager::pauseTarget(Node* target)
{
    auto found = mTargets.find(target);
    if (found != mTargets.end())
        found->second->paused = true;
    else
        mPausedTargets.insert(target);
}

void ActionManager::resumeTarget(Node* target)
{
    mPausedTargets.erase(target);
    auto found = mTargets.find(target);
    if (found != mTargets.end())
        found->second->paused = false;
}

void ActionManager::update(float dt)
{
    if (mUpdating)
        return; // not re-entrant
    mUpdating = true;
    // Targets that get their first action during this update start in the next one.
    const std::size_t targetCount = mOrder.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        Element* element = mOrder[i];
        if (!element || element->slot != i || element->paused)
            continue;

        mCurrentTarget = element;
        mCurrentTargetSalvaged = false;
        // Keeps the node alive through its own step, even if an action drops the element and with
        // it the element's retain.
        RefPtr<Node> keepTarget(element->target);
        const std::size_t actionCount = element->actions.size();
        // Checked before each action: a step can pause the target or drop the element, and the
        // remaining actions must then not run.
        for (std::size_t j = 0; j < actionCount && !mCurrentTargetSalvaged && !element->paused; ++j) {
            Action* action = element->actions[j];
            if (!action)
                continue;
            RefPtr<Action> keepAction(action);
            action->step(dt);
            if (mCurrentTargetSalvaged)
                break;
            // A step may have removed its own action. The slot is then null and stop has already
            // run, so the action must not be finished a second time.
            if (element->actions[j] == action && action->isDone()) {
                element->actions[j] = nullptr;
                action->stop();
                action->release();
            }
        }
        // Cleared first, so that deleteElement below deletes the element at once and doesn't leave
        // it to a step that is over.
        mCurrentTarget = nullptr;
        if (mCurrentTargetSalvaged) {
            delete element;
            mCurrentTargetSalvaged = false;
            continue;
        }
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty())
            deleteElement(element);
    }
    mUpdating = false;
    compactOrder();
}

} // namespace engine
