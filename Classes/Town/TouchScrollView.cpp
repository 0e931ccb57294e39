/*
 * Decides for each touch whether the map or the scrolling gets it. The start of a touch asks the
 * map first, moves go to only one of the two, and the end reaches the map as a tap if the finger
 * stayed near its start.
 */
#include "Town/TouchScrollView.h"

#include "Town/MapLayer.h"

#include "engine/input/Touch.h"

#include <cmath>

TouchScrollView* TouchScrollView::create(const engine::Size& viewSize, engine::Node* container)
{
    auto* view = new TouchScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

TouchScrollView::~TouchScrollView() = default;

bool TouchScrollView::initWithViewSize(const engine::Size& viewSize, engine::Node* container)
{
    return ScrollView::initWithViewSize(viewSize, container);
}

MapLayer* TouchScrollView::map() const
{
    return dynamic_cast<MapLayer*>(mContainer);
}

bool TouchScrollView::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    mContainerTouch = map() && map()->onTouchBegan(touch, event);
    mTouchStart = touch->getLocation();
    return ScrollView::onTouchBegan(touch, event);
}

void TouchScrollView::onTouchMoved(engine::Touch* touch, engine::Event* event)
{
    engine::Vec2 at = touch->getLocation();
    // Moving by 6 and 8 is a distance of exactly 10 and still a tap; 8 and 8 give about 11.3 and
    // make a drag. The flag stays set even if the finger comes back.
    if (std::hypot(at.x - mTouchStart.x, at.y - mTouchStart.y) > 10)
        mMoved = true;
    if (mContainerTouch) {
        if (map())
            map()->onTouchMoved(touch, event);
        return;
    }
    ScrollView::onTouchMoved(touch, event);
}

void TouchScrollView::onTouchEnded(engine::Touch* touch, engine::Event* event)
{
    // A pinch never taps, and neither does a drag.
    if (!mMoved && isDragging() && getTouchCount() == 1 && map())
        map()->onTouchEnded(touch, event);
    // Cleared only after the tap test above has read it, ready for the next touch.
    mMoved = false;
    ScrollView::onTouchEnded(touch, event);
}

void TouchScrollView::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    ScrollView::onTouchCancelled(touch, event);
    mMoved = false;
}
