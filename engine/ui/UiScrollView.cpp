/*
 * Slides a clipped inner container within the view by drags, jumps and timed glides. Moves go
 * through setInnerContainerPosition, which clamps them and then calls onInnerMoved. Touches arrive
 * either at the view's own handlers or through interceptTouch, and both share startPress, dragBy
 * and endPress, which reports a drag or a plain press. A glide is stepped by update and runs while
 * mAutoTime is above zero, so setting that to zero cancels it.
 */
#include "engine/ui/UiScrollView.h"

#include "engine/input/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

UiScrollView* UiScrollView::create()
{
    auto* view = new UiScrollView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool UiScrollView::init()
{
    if (!Layout::init())
        return false;
    setTouchEnabled(true);
    mStencil = DrawNode::create();
    mClipper = ClippingNode::create(mStencil);
    addChild(mClipper);
    mInner = Node::create();
    mClipper->addChild(mInner);
    fitStencil();
    return true;
}

UiScrollView::~UiScrollView() = default;

void UiScrollView::fitStencil()
{
    const Size& box = getContentSize();
    // Cleared first so that the stencil holds just the rectangle of the current size.
    mStencil->clear();
    mStencil->drawSolidRect(Vec2::ZERO, Vec2(box.width, box.height), Color4F(1, 1, 1, 1));
}

void UiScrollView::setContentSize(const Size& size)
{
    Layout::setContentSize(size);
    // The size may be set before init has made the inner container; the stencil is made earlier
    // than mInner, so it exists whenever this check passes.
    if (!mInner)
        return;
    fitStencil();
    setInnerContainerSize(mInner->getContentSize());
}

void UiScrollView::setInnerContainerSize(const Size& size)
{
    const Size& box = getContentSize();
    // The inner container is never smaller than the view. It grows with the view but does not
    // shrink with it: a view going from 300 to 500 and back leaves it at 500.
    mInner->setContentSize(Size(std::max(size.width, box.width), std::max(size.height, box.height)));
    setInnerContainerPosition(mInner->getPosition());
}

const Size& UiScrollView::getInnerContainerSize() const
{
    return mInner->getContentSize();
}

Vec2 UiScrollView::minPosition() const
{
    const Size& box = getContentSize();
    const Size& inner = mInner->getContentSize();
    // A view 300 wide over an inner width of 1000 gives -700; position 0 shows the left and bottom
    // ends, the minimum shows the right and top.
    return Vec2(std::min(0.f, box.width - inner.width), std::min(0.f, box.height - inner.height));
}

void UiScrollView::setInnerContainerPosition(const Vec2& position)
{
    const Vec2 low = minPosition();
    mInner->setPosition(std::clamp(position.x, low.x, 0.f), std::clamp(position.y, low.y, 0.f));
    onInnerMoved();
}

const Vec2& UiScrollView::getInnerContainerPosition() const
{
    return mInner->getPosition();
}

void UiScrollView::scrollToRight(float seconds, bool /*attenuated*/)
{
    scrollContainerTo(Vec2(minPosition().x, mInner->getPosition().y), seconds);
}

void UiScrollView::scrollContainerTo(const Vec2& target, float seconds)
{
    if (seconds <= 0) {
        mAutoTime = 0;
        setInnerContainerPosition(target);
        return;
    }
    // The glide starts from wherever the container stands now. The target is not clamped here, but
    // each step is.
    mAutoFrom = mInner->getPosition();
    mAutoTo = target;
    mAutoTime = seconds;
    mAutoElapsed = 0;
    scheduleUpdate();
}

void UiScrollView::jumpToLeft()
{
    mAutoTime = 0;
    setInnerContainerPosition(Vec2(0, mInner->getPosition().y));
}

void UiScrollView::jumpToRight()
{
    scrollToRight(0, false);
}

void UiScrollView::jumpToTop()
{
    mAutoTime = 0;
    setInnerContainerPosition(Vec2(mInner->getPosition().x, minPosition().y));
}

void UiScrollView::update(float delta)
{
    // A drag or jump that cancelled the glide leaves the update scheduled; it is taken off here on
    // the next tick.
    if (mAutoTime <= 0) {
        unscheduleUpdate();
        return;
    }
    // Capping the time makes the last step land on the target. A glide of 0.3 seconds from 0 to
    // -300 stands at -100 after 0.1.
    mAutoElapsed = std::min(mAutoTime, mAutoElapsed + delta);
    const float t = mAutoElapsed / mAutoTime;
    setInnerContainerPosition(mAutoFrom + (mAutoTo - mAutoFrom) * t);
    if (t >= 1) {
        mAutoTime = 0;
        unscheduleUpdate();
    }
}

void UiScrollView::dragBy(Touch* touch)
{
    // Both points are converted to the view's space, so the step stays right when the view or a
    // parent is scaled.
    const Vec2 step = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    mAutoTime = 0;
    const Vec2& at = mInner->getPosition();
    if (mDirection == Direction::HORIZONTAL)
        setInnerContainerPosition(Vec2(at.x + step.x, at.y));
    else
        setInnerContainerPosition(Vec2(at.x, at.y + step.y));
}

void UiScrollView::startPress(Touch* touch)
{
    mPressStart = touch->getLocation();
    mDragging = false;
    onPressStarted(mPressStart);
}

void UiScrollView::endPress(Touch* touch)
{
    // The flag is copied and cleared first, so the callbacks already find the view no longer
    // dragging.
    const bool dragged = mDragging;
    mDragging = false;
    if (dragged)
        onDragEnded();
    else
        onPressEnded(touch->getLocation());
}

bool UiScrollView::onTouchBegan(Touch* touch, Event* event)
{
    if (!Layout::onTouchBegan(touch, event))
        return false;
    startPress(touch);
    return true;
}

void UiScrollView::onTouchMoved(Touch* touch, Event* event)
{
    const Vec2 moved = touch->getLocation() - mPressStart;
    if (std::hypot(moved.x, moved.y) > DRAG_THRESHOLD)
        mDragging = true;
    // The content follows the finger from the first move; the threshold only decides whether the
    // release counts as a drag.
    dragBy(touch);
    Layout::onTouchMoved(touch, event);
}

void UiScrollView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    endPress(touch);
}

bool UiScrollView::interceptTouch(TouchEventType phase, Widget*, Touch* touch)
{
    switch (phase) {
    case TouchEventType::BEGAN:
        startPress(touch);
        return false;
    case TouchEventType::MOVED: {
        if (!mTouchEnabled)
            return false;
        const Vec2 moved = touch->getLocation() - mPressStart;
        // Unlike in onTouchMoved, the content stays put until the threshold is passed. After that
        // mDragging keeps the drag going even if the finger returns to its start.
        if (!mDragging && std::hypot(moved.x, moved.y) <= DRAG_THRESHOLD)
            return false;
        mDragging = true;
        dragBy(touch);
        return true;
    }
    // Any other phase ends the press. With touch disabled the moves above set no flag, so it ends
    // as a plain press.
    default:
        endPress(touch);
        return false;
    }
}

} // namespace engine::ui
