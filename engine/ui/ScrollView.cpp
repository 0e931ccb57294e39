/*
 * Moves and zooms a container node inside a fixed window. The touch listener, registered from
 * onEnter to onExit, feeds the handlers: one finger leads to setContentOffset, two lead to
 * zoomAbout, which sets the scale and then also goes through setContentOffset. There the offset is
 * clamped unless bouncing is on, and onScrolled and then the delegate are told. The list of
 * fingers held down decides between drag and pinch, and the drag flags are cleared once it is
 * empty.
 */
#include "engine/ui/ScrollView.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/ActionTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

constexpr float kScrollSeconds = 0.15f;
constexpr int kOffsetActionTag = 0x5c011;

float distance(const Vec2& a, const Vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView::~ScrollView()
{
    if (mListener)
        mListener->release();
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init())
        return false;
    mViewSize = viewSize;
    // Node's own setter is called because this class's override would resize the container instead
    // of the window.
    Node::setContentSize(viewSize);
    setContainer(container ? container : Node::create());
    mListener = EventListenerTouchOneByOne::create();
    // This reference keeps the listener alive while it is unregistered, so the view can leave the
    // scene and enter again; the destructor gives it back.
    mListener->retain();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    mListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    mListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    mListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void ScrollView::setContainer(Node* container)
{
    if (!container || container == mContainer)
        return;
    if (mContainer)
        removeChild(mContainer);
    mContainer = container;
    // With the anchor at the lower left, the position is the content's corner and scaling keeps
    // that corner still; the offset limits and zoomAbout count on both.
    mContainer->setIgnoreAnchorPointForPosition(false);
    mContainer->setAnchorPoint(Vec2(0, 0));
    addChild(mContainer);
    mContainer->setPosition(0, 0);
}

void ScrollView::setViewSize(const Size& size)
{
    mViewSize = size;
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size)
{
    if (mContainer) {
        mContainer->setContentSize(size);
        // A new size can leave the old offset outside the limits, so it is clamped even when
        // bouncing is on; onScrolled and the delegate are not called.
        mContainer->setPosition(clamped(mContainer->getPosition()));
    }
}

const Size& ScrollView::getContentSize() const
{
    return mContainer ? mContainer->getContentSize() : mViewSize;
}

// A view 300 wide over content 1000 wide gives -700 at scale 1 and -1700 at scale 2. Content
// narrower than the view gives 0, so the low limit never exceeds the high one, as std::clamp
// requires.
Vec2 ScrollView::minContainerOffset() const
{
    float z = getZoomScale();
    Size content = getContentSize();
    return Vec2(
        std::min(0.f, mViewSize.width - content.width * z), std::min(0.f, mViewSize.height - content.height * z));
}

Vec2 ScrollView::maxContainerOffset() const
{
    return Vec2(0, 0);
}

Vec2 ScrollView::clamped(const Vec2& offset) const
{
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    return Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    Vec2 target = mBounceable ? offset : clamped(offset);
    // A move still under way would otherwise go on overwriting the new offset.
    mContainer->stopActionByTag(kOffsetActionTag);
    if (animated) {
        // Nothing is reported while the move runs; onScrolled and the delegate are called once, at
        // its end.
        auto* move = Sequence::create(MoveTo::create(kScrollSeconds, target), CallFunc::create([this] {
            onScrolled();
            if (mDelegate)
                mDelegate->scrollViewDidScroll(this);
        }));
        move->setTag(kOffsetActionTag);
        mContainer->runAction(move);
        return;
    }
    mContainer->setPosition(target);
    onScrolled();
    if (mDelegate)
        mDelegate->scrollViewDidScroll(this);
}

Vec2 ScrollView::getContentOffset() const
{
    return mContainer->getPosition();
}

float ScrollView::getZoomScale() const
{
    return mContainer ? mContainer->getScale() : 1.f;
}

void ScrollView::setZoomScale(float scale, bool /*animated*/)
{
    zoomAbout(scale, Vec2(mViewSize.width / 2, mViewSize.height / 2));
}

// Keeps the content point under `viewPoint` (view coordinates) in place.
void ScrollView::zoomAbout(float scale, const Vec2& viewPoint)
{
    scale = std::clamp(scale, mMinScale, mMaxScale);
    float old = getZoomScale();
    if (scale == old)
        return;
    Vec2 offset = getContentOffset();
    // The unzoomed content point under viewPoint: at offset -50 and scale 1, x 100 lies over
    // content 150, so at scale 2 the offset becomes 100 - 300 = -200.
    Vec2 content((viewPoint.x - offset.x) / old, (viewPoint.y - offset.y) / old);
    mContainer->setScale(scale);
    if (mDelegate)
        mDelegate->scrollViewDidZoom(this);
    setContentOffset(Vec2(viewPoint.x - content.x * scale, viewPoint.y - content.y * scale));
}

bool ScrollView::onTouchBegan(Touch* touch, Event*)
{
    if (!isVisibleInTree() || mTouches.size() >= 2)
        return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (local.x < 0 || local.y < 0 || local.x > mViewSize.width || local.y > mViewSize.height)
        return false;
    mTouches.push_back(touch);
    if (mTouches.size() == 1) {
        mDragging = true;
        mTouchMoved = false;
    } else {
        // Dragging stays off when one finger of a pinch lifts, so the finger left behind does not
        // scroll; a first touch on an empty list turns it on again.
        mDragging = false;
        mPinchDistance = distance(mTouches[0]->getLocation(), mTouches[1]->getLocation());
        mPinchScale = getZoomScale();
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*)
{
    if (std::find(mTouches.begin(), mTouches.end(), touch) == mTouches.end())
        return;
    if (mTouches.size() == 1 && mDragging) {
        mTouchMoved = true;
        setContentOffset(getContentOffset() + touch->getDelta());
    } else if (mTouches.size() == 2 && mPinchDistance > 0) {
        Vec2 a = mTouches[0]->getLocation();
        Vec2 b = mTouches[1]->getLocation();
        Vec2 middle = convertToNodeSpace(Vec2((a.x + b.x) / 2, (a.y + b.y) / 2));
        // The scale is taken from the start of the pinch, not from the last move: from scale 1,
        // fingers 100 apart that spread to 150 ask for 1.5.
        zoomAbout(mPinchScale * distance(a, b) / mPinchDistance, middle);
    }
}

void ScrollView::forgetTouch(Touch* touch)
{
    mTouches.erase(std::remove(mTouches.begin(), mTouches.end(), touch), mTouches.end());
    if (mTouches.empty()) {
        mDragging = false;
        mTouchMoved = false;
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event*)
{
    forgetTouch(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event*)
{
    forgetTouch(touch);
}

void ScrollView::onEnter()
{
    Layer::onEnter();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener, this);
}

void ScrollView::onExit()
{
    getEventDispatcher()->removeEventListener(mListener);
    // The touches are not retained, and with the listener gone their end events no longer arrive
    // to remove them.
    mTouches.clear();
    mDragging = false;
    Layer::onExit();
}

} // namespace engine::ui
