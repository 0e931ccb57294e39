/*
 * Implements the scene tree: ownership and draw order of children, transforms, inherited opacity
 * and colour, and the enter and exit hooks. A parent retains its children, keeps them sorted by z
 * order and arrival, and is known to them through a plain back pointer. The hooks pass down the
 * tree over retained copies of the child list and check mParent again, because a hook may add or
 * remove nodes. Actions, timers and events are handed to the Director's managers with the node as
 * target; they are paused while the node is not running and removed by cleanup or the destructor.
 */
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <numbers>
#include <typeinfo>

namespace engine {
namespace {

// Grows with each change to the tree's structure or order, so a reader that keeps the last value
// can tell whether a list built from the tree is out of date.
uint64_t treeGeneration = 0;

uint64_t nextArrival()
{
    // 0 is kept for pinned nodes (a scene's camera), so they stay ahead of equal z.
    static uint64_t counter = 0;
    return ++counter;
}

// The sort order of mChildren: lower z first, and among equal z the lower arrival number. A child
// with z -1 comes before one with z 0, whichever arrived first.
bool drawsBefore(const Node* a, const Node* b)
{
    if (a->getLocalZOrder() != b->getLocalZOrder())
        return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Children retained for the length of a walk, so a hook that removes siblings is safe.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children)
{
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

Scheduler* scheduler()
{
    return Director::getInstance()->getScheduler();
}

ActionManager* actionManager()
{
    return Director::getInstance()->getActionManager();
}

} // namespace

std::string demangledClassName(const Node* node)
{
    if (!node)
        return "";
    // Dereferencing gives the object's dynamic type, so a subclass reports its own name even
    // through a Node pointer.
    const char* mangled = typeid(*node).name();
    int status = 0;
    // __cxa_demangle allocates the result with malloc, so it has to be given back with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // "ns::Foo<ns::Bar>" -> "Foo"
    if (auto angle = name.find('<'); angle != std::string::npos)
        name.erase(angle);
    // Runs after the template arguments are cut off; otherwise rfind could stop at a "::" inside
    // them.
    if (auto colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

// The arrival number is drawn at construction. insertChild leaves it as it is, and setLocalZOrder
// draws a new one.
Node::Node()
    : mOrderOfArrival(nextArrival())
{
}

Node* Node::create()
{
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    // The caller gets no reference of its own: it must retain the node or add it to a parent
    // before the pool is cleared at the end of the frame.
    node->autorelease();
    return node;
}

bool Node::init()
{
    return true;
}

Node::~Node()
{
    ++treeGeneration;
    for (Node* child : mChildren) {
        // A child that someone else retains outlives this node, so its back pointer must not keep
        // pointing here.
        child->mParent = nullptr;
        child->release();
    }
    mChildren.clear();
    auto* director = Director::getInstance();
    // The managers know this node by its address, so what is registered under it must go before
    // the memory does.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

// --- tree ---

void Node::addChild(Node* child)
{
    if (child)
        addChild(child, child->mLocalZOrder, child->mName);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (child)
        addChild(child, localZOrder, child->mName);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child)
        return;
    child->mTag = tag;
    addChild(child, localZOrder, child->mName);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child || child == this)
        return;
    // A node has at most one parent; to move it, take it out of the old one first.
    if (child->mParent) {
        log("Node: child already has a parent; not added");
        return;
    }
    child->mName = name;
    insertChild(child, localZOrder);
    // Under a running parent the child enters at once; otherwise it enters along with the parent.
    if (mRunning) {
        child->onEnter();
        // Asked again because onEnter may have taken the child out. If the parent is still waiting
        // for its transition, the child gets this call later, together with its siblings.
        if (mTransitionFinished && child->mParent == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z)
{
    child->retain();
    child->mParent = this;
    child->mLocalZOrder = z;
    // The z order must be set by now, as the search compares it. Inserting at the found place
    // keeps the list sorted: z 1 goes between 0 and 2 without moving the rest out of order.
    auto at = std::upper_bound(mChildren.begin(), mChildren.end(), child, drawsBefore);
    mChildren.insert(at, child);
    ++treeGeneration;
}

void Node::sortChild(Node* child)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    // Taken out before the search, because the list is sorted only without the child whose key has
    // changed. Its reference is kept throughout.
    mChildren.erase(it);
    auto at = std::upper_bound(mChildren.begin(), mChildren.end(), child, drawsBefore);
    mChildren.insert(at, child);
    ++treeGeneration;
}

Node* Node::getChildByTag(int tag) const
{
    // With duplicate tags, the first in draw order is returned.
    for (Node* child : mChildren)
        if (child->mTag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    // An empty name finds nothing, so unnamed children are not matched by accident.
    if (name.empty())
        return nullptr;
    for (Node* child : mChildren)
        if (child->mName == name)
            return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->mParent != this)
        return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup)
{
    // Holds the child to the end of this method, even if a hook or the release below drops the
    // last other reference.
    RefPtr<Node> keep(child);
    // The hooks run while the child is still in the tree, so they can reach its parent and scene.
    if (child->mRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and timers stay registered: onExit pauses them, and the next
    // onEnter resumes them.
    if (cleanup)
        child->cleanup();
    // The hooks may already have taken it out.
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    mChildren.erase(it);
    child->mParent = nullptr;
    ++treeGeneration;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
    else
        log("Node: removeChildByTag(%d): no such child", tag);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Walks a copy, as each detach shortens mChildren; children that a hook has already removed
    // are skipped.
    for (auto& child : snapshot(mChildren))
        if (child->mParent == this)
            detachChild(child.get(), cleanup);
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // The parent may hold the last reference, so the caller must not use the node afterwards
    // unless it retains it.
    if (mParent)
        mParent->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int localZOrder)
{
    if (mLocalZOrder == localZOrder)
        return;
    mLocalZOrder = localZOrder;
    // A fresh number places the node after siblings that already have this z order.
    mOrderOfArrival = nextArrival();
    if (mParent)
        mParent->sortChild(this);
}

uint64_t Node::getTreeGeneration()
{
    return treeGeneration;
}

Scene* Node::getScene() const
{
    const Node* node = this;
    while (node->mParent)
        node = node->mParent;
    // Null while the topmost ancestor is not a Scene, as for a node not yet added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- geometry ---

void Node::setPosition(const Vec2& position)
{
    mPosition = position;
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    mAnchorPoint = anchor;
}

Vec2 Node::getAnchorPointInPoints() const
{
    // Turns the fraction into a point: anchor (0.5, 0.5) on a 200 by 100 node is (100, 50).
    return Vec2(mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    mIgnoreAnchorPointForPosition = ignore;
}

void Node::setContentSize(const Size& size)
{
    mContentSize = size;
}

void Node::setScale(float scale)
{
    mScaleX = mScaleY = scale;
}

void Node::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX)
{
    mScaleX = scaleX;
}

void Node::setScaleY(float scaleY)
{
    mScaleY = scaleY;
}

void Node::setRotation(float degrees)
{
    mRotation = degrees;
}

void Node::setSkewX(float degrees)
{
    mSkewX = degrees;
}

void Node::setSkewY(float degrees)
{
    mSkewY = degrees;
}

void Node::setOpacity(uint8_t opacity)
{
    mOpacity = opacity;
}

uint8_t Node::getDisplayedOpacity() const
{
    // Each cascading level scales the one below it: 128 under a parent shown at 128 gives 128 *
    // 128 / 255 = 64, rounded down. The climb ends at the first parent that does not cascade.
    if (mParent && mParent->mCascadeOpacity)
        return static_cast<uint8_t>(mOpacity * mParent->getDisplayedOpacity() / 255);
    return mOpacity;
}

void Node::setColor(const Color3B& color)
{
    mColor = color;
}

Color3B Node::getDisplayedColor() const
{
    if (mParent && mParent->mCascadeColor) {
        Color3B parent = mParent->getDisplayedColor();
        return Color3B(static_cast<uint8_t>(mColor.r * parent.r / 255), static_cast<uint8_t>(mColor.g * parent.g / 255),
                       static_cast<uint8_t>(mColor.b * parent.b / 255));
    }
    return mColor;
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect(Rect(0, 0, mContentSize.width, mContentSize.height));
}

AffineTransform Node::getNodeToParentTransform() const
{
    // parent <- translate(position) <- rotate <- skew <- scale <- translate(-anchor)
    Vec2 anchor = getAnchorPointInPoints();
    // Adding the anchor here offsets the last step below, so the position places the node's corner
    // while rotation and scale still turn about the anchor. With position (10, 10) and anchor
    // point (100, 50), an unrotated, unscaled node has its corner at (10, 10) instead of (-90,
    // -40).
    Vec2 translation = mPosition;
    if (mIgnoreAnchorPointForPosition)
        translation += anchor;

    constexpr float toRadians = std::numbers::pi_v<float> / 180.f;
    float radians = mRotation * toRadians;
    float cosR = std::cos(radians);
    float sinR = std::sin(radians);
    // Clockwise with y up.
    AffineTransform rotate{cosR, -sinR, sinR, cosR, 0, 0};
    AffineTransform skew{1, std::tan(mSkewY * toRadians), std::tan(mSkewX * toRadians), 1, 0, 0};
    AffineTransform scale{mScaleX, 0, 0, mScaleY, 0, 0};
    AffineTransform toAnchor{1, 0, 0, 1, -anchor.x, -anchor.y};
    AffineTransform toPosition{1, 0, 0, 1, translation.x, translation.y};
    // The rightmost step applies first: the anchor moves to the origin, then come scale, skew and
    // rotation about it, and the move to the position last. Another order would change the pivot
    // or shear the result differently.
    return toPosition.concat(rotate).concat(skew).concat(scale).concat(toAnchor);
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform transform = getNodeToParentTransform();
    // Each ancestor goes on the left, since its transform applies after those of the nodes below
    // it. Nothing is cached, which is why the setters above need no invalidation.
    for (const Node* node = mParent; node; node = node->mParent)
        transform = node->getNodeToParentTransform().concat(transform);
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measured from the anchor point instead of the corner: node point (120, 60) with anchor point
    // (100, 50) gives (20, 10).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

bool Node::isVisibleInTree() const
{
    for (const Node* node = this; node; node = node->mParent)
        if (!node->mVisible)
            return false;
    return true;
}

// --- lifecycle ---

void Node::onEnter()
{
    // Set before the children enter: a child added by one of their hooks is entered by addChild at
    // once.
    mRunning = true;
    mTransitionFinished = false;
    for (auto& child : snapshot(mChildren))
        if (child->mParent == this && !child->mRunning)
            child->onEnter();
    // Timers and actions start only after the children have entered; those added earlier were
    // registered as paused.
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    // Set before the walk, so a child added by a hook gets this call from addChild; the test on
    // its own flag below prevents a second one.
    mTransitionFinished = true;
    for (auto& child : snapshot(mChildren))
        if (child->mParent == this && child->mRunning && !child->mTransitionFinished)
            child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    for (auto& child : snapshot(mChildren))
        if (child->mParent == this)
            child->onExitTransitionDidStart();
}

void Node::onExit()
{
    // The node stops its own timers and actions before its children exit, the reverse of onEnter.
    // With mRunning already false, a child added by a hook is not entered.
    pause();
    mRunning = false;
    mTransitionFinished = false;
    for (auto& child : snapshot(mChildren))
        if (child->mParent == this && child->mRunning)
            child->onExit();
}

void Node::cleanup()
{
    // Removes actions and timers for good, here and down the whole subtree, where pause only holds
    // them. It does not depend on the node running.
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(mChildren))
        child->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action)
{
    // On a node not yet running the action is added paused and starts when onEnter resumes it. The
    // same flag goes with each timer scheduled below.
    if (action)
        actionManager()->addAction(action, this, !mRunning);
    return action;
}

void Node::stopAllActions()
{
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    actionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return actionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers ---

void Node::scheduleUpdate()
{
    scheduler()->scheduleUpdate(this, !mRunning);
}

void Node::unscheduleUpdate()
{
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float)
{
}

void Node::schedule(SEL_SCHEDULE selector)
{
    schedule(selector, 0, REPEAT_FOREVER, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval)
{
    schedule(selector, interval, REPEAT_FOREVER, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    scheduler()->schedule(selector, this, interval, repeat, delay, !mRunning);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
    // Once means a repeat count of 0, so the delay alone decides when the call comes.
    scheduler()->schedule(selector, this, 0, 0, delay, !mRunning);
}

void Node::unschedule(SEL_SCHEDULE selector)
{
    scheduler()->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const
{
    return scheduler()->isScheduled(selector, this);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    // A std::function cannot be compared with another, so the key is what unschedule and
    // isScheduled go by.
    scheduler()->schedule(callback, this, interval, REPEAT_FOREVER, 0, !mRunning, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
    schedule(callback, 0, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    scheduler()->schedule(callback, this, 0, 0, delay, !mRunning, key);
}

void Node::unschedule(const std::string& key)
{
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pause()
{
    // Affects this node alone; onEnter and onExit reach the children one by one.
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume()
{
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

EventDispatcher* Node::getEventDispatcher() const
{
    return Director::getInstance()->getEventDispatcher();
}

std::string Node::getDescription() const
{
    // For classes without an override: the dynamic type's name, so a subclass is not reported as
    // "Node".
    return demangledClassName(this);
}

} // namespace engine
