#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Scene;
class Touch;
class EventDispatcher;

// Member-function timers: `schedule(schedule_selector(Foo::tick), 1.0f)`.
using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(_SELECTOR) static_cast<engine::SEL_SCHEDULE>(&_SELECTOR)
// Member-function callbacks without arguments (end-of-animation callbacks and the like).
using SEL_CallFunc = void (Ref::*)();
#define callfunc_selector(_SELECTOR) static_cast<engine::SEL_CallFunc>(&_SELECTOR)

constexpr unsigned int REPEAT_FOREVER = 0xffffffffu - 1;

// The scene-graph node. Children are kept sorted by local z-order, then by arrival.
// A parent retains its children; removing a child releases it.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // First direct child with that tag (0 is an ordinary tag) or name; null when none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T> T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    template <class T> T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    const std::vector<Node*>& getChildren() const { return mChildren; }
    std::size_t getChildrenCount() const { return mChildren.size(); }
    Node* getParent() const { return mParent; }
    // Cleanup stops the node's (and its descendants') actions and timers for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // Re-sorts among siblings (by z, then by arrival; a z change counts as a new arrival).
    virtual void setLocalZOrder(int localZOrder);
    // Moves on with every change of any node's parent or of the order of any node's children
    // (and when a node goes away): who keeps an order of nodes knows when to make it again.
    static uint64_t getTreeGeneration();
    int getLocalZOrder() const { return mLocalZOrder; }
    // Arrival stamp used to order siblings of equal z.
    uint64_t getOrderOfArrival() const { return mOrderOfArrival; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    Scene* getScene() const;

    // --- geometry, in points; y grows upwards ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return mPosition; }
    void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    // (0,0) bottom-left .. (1,1) top-right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the bottom-left corner whatever the anchor (layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }
    // Negative scales mirror.
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return mRotation; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return mSkewX; }
    float getSkewY() const { return mSkewY; }
    virtual void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }

    // --- opacity and colour; displayed values include the cascade from ancestors ---
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return mOpacity; }
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { mCascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return mColor; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { mCascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return mCascadeColor; }

    // Box of the content in the parent's space.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // --- lifecycle hooks; overrides must call the base ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its descendants for good.
    virtual void cleanup();
    bool isRunning() const { return mRunning; }
    bool hasEnterTransitionFinished() const { return mTransitionFinished; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers (paused while the node is not running) ---
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float delta);
    void schedule(SEL_SCHEDULE selector);                       // every frame
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, const std::string& key); // every frame
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void pause();   // actions and timers
    void resume();

    EventDispatcher* getEventDispatcher() const;

    // Class name for scene dumps (without namespace), e.g. "Sprite".
    virtual std::string getDescription() const;
    // Extra text for scene dumps (texture file, label text); "" by default.
    virtual std::string getDumpDetail() const { return ""; }

    // Drawing is done by the renderer; nodes that draw say what they are through their class.
    // User data slot for the game.
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }

protected:
    Node();
    void insertChild(Node* child, int z);
    void sortChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    void markTransformDirty() {}

    Node* mParent = nullptr;
    std::vector<Node*> mChildren;
    int mLocalZOrder = 0;
    uint64_t mOrderOfArrival = 0;
    int mTag = INVALID_TAG;
    std::string mName;

    Vec2 mPosition;
    Vec2 mAnchorPoint;
    bool mIgnoreAnchorPointForPosition = false;
    Size mContentSize;
    float mScaleX = 1, mScaleY = 1;
    float mRotation = 0;
    float mSkewX = 0, mSkewY = 0;
    bool mVisible = true;

    uint8_t mOpacity = 255;
    bool mCascadeOpacity = false;
    Color3B mColor = Color3B::WHITE;
    bool mCascadeColor = false;

    bool mRunning = false;
    bool mTransitionFinished = false;
    void* mUserData = nullptr;
};

// Short class name of a node for dumps and the "scene:" line ("Splash", "Sprite").
std::string demangledClassName(const Node* node);

} // namespace engine
