#pragma once

#include "engine/ui/Layout.h"

namespace engine {
class ClippingNode;
class DrawNode;
} // namespace engine

namespace engine::ui {

// The widget scroll view (not the zoomable ScrollView of engine/ui/ScrollView.h): a box that
// shows a larger inner container through itself, cut to the box; a child outside the box is
// neither drawn nor touched. Dragging moves the container along the direction
// while touch is on; the container stays between its two ends.
class UiScrollView : public Layout {
public:
    enum class Direction { VERTICAL, HORIZONTAL };

    static UiScrollView* create();
    bool init() override;
    ~UiScrollView() override;

    void setDirection(Direction direction) { mDirection = direction; }
    Direction getDirection() const { return mDirection; }
    // No bar is drawn either way; kept so callers can say so.
    void setScrollBarEnabled(bool enabled) { mScrollBar = enabled; }
    bool isScrollBarEnabled() const { return mScrollBar; }
    // Kept for callers; the container stops at its ends.
    void setBounceEnabled(bool enabled) { mBounce = enabled; }
    bool isBounceEnabled() const { return mBounce; }

    // Children of the view go here; its lower-left corner is the position.
    Node* getInnerContainer() const { return mInner; }
    // Never smaller than the box.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Clamped so the container covers the box.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    // Moves to the right end in seconds at constant speed (attenuated is not supported and
    // reads as constant speed), or at once for 0 s.
    void scrollToRight(float seconds, bool attenuated);
    void jumpToLeft();
    void jumpToRight();
    void jumpToTop();
    bool isAutoScrolling() const { return mAutoTime > 0; }

    // A press inside the view that moves further than this scrolls it: the pressed child is
    // cancelled, and the press is no selection.
    static constexpr float DRAG_THRESHOLD = 10;

    void setContentSize(const Size& size) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    bool interceptTouch(TouchEventType phase, Widget* sender, Touch* touch) override;
    void update(float delta) override;
    std::string getDescription() const override { return "UiScrollView"; }

protected:
    UiScrollView() = default;
    bool clipsChildren() const override { return true; }
    // Called after the container moved or was resized.
    virtual void onInnerMoved() {}
    // A press inside the view began at a world point, and ended there without a drag.
    virtual void onPressStarted(const Vec2& /*worldPoint*/) {}
    virtual void onPressEnded(const Vec2& /*worldPoint*/) {}
    // A press that had dragged the view was let go.
    virtual void onDragEnded() {}
    // Moves the container to target (clamped) in seconds at constant speed, or at once for 0 s.
    void scrollContainerTo(const Vec2& target, float seconds);

private:
    void fitStencil();
    // Moves the container by the touch's last step along the direction.
    void dragBy(Touch* touch);
    void startPress(Touch* touch);
    void endPress(Touch* touch);
    // The lowest x and y the container may take.
    Vec2 minPosition() const;

    ClippingNode* mClipper = nullptr; // child
    DrawNode* mStencil = nullptr;     // held by the clipper
    Node* mInner = nullptr;           // child of the clipper
    Direction mDirection = Direction::VERTICAL;
    bool mScrollBar = true;
    bool mBounce = false;
    Vec2 mAutoFrom;
    Vec2 mAutoTo;
    float mAutoTime = 0;
    float mAutoElapsed = 0;
    Vec2 mPressStart;
    bool mDragging = false;
};

} // namespace engine::ui
