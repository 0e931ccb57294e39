/*
 * Turns touches from the event dispatcher into widget phases, highlight changes and clicks. The
 * listener made in init forwards to the virtual onTouch methods; onTouchBegan decides whether the
 * press is taken, and emit passes each phase to the handlers. The nearest clipping ancestor hears
 * of the press through interceptTouch and may take it over on a move. From then on mTouchTaken
 * keeps moves and the release from this widget's handlers and sends them to that ancestor alone,
 * until the next press resets it.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Ref.h"

#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

namespace engine::ui {

Widget* Widget::create()
{
    auto* widget = new Widget();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool Widget::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    mTouchListener = EventListenerTouchOneByOne::create();
    // This reference is given back in the destructor, which also unregisters the listener because
    // the lambdas below hold a bare pointer to the widget.
    mTouchListener->retain();
    mTouchListener->setSwallowTouches(true);
    mTouchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    mTouchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    mTouchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    mTouchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    // The dispatcher hears it only while the widget is in the running scene.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mTouchListener, this);
    return true;
}

Widget::~Widget()
{
    if (mTouchListener) {
        getEventDispatcher()->removeEventListener(mTouchListener);
        mTouchListener->release();
    }
}

void Widget::setEnabled(bool enabled)
{
    mEnabled = enabled;
    // Written directly instead of through setHighlighted, so onPressStateChanged runs once, after
    // both fields are set.
    if (!enabled)
        mHighlighted = false;
    onPressStateChanged();
}

void Widget::setBright(bool bright)
{
    mBright = bright;
    onPressStateChanged();
}

// Only a flag: the listener stays registered, and onTouchBegan turns new presses away.
void Widget::setTouchEnabled(bool enabled)
{
    mTouchEnabled = enabled;
}

void Widget::setSwallowTouches(bool swallow)
{
    if (mTouchListener)
        mTouchListener->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const
{
    return mTouchListener && mTouchListener->isSwallowTouches();
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    const Vec2 local = convertToNodeSpace(worldPoint);
    if (!Rect(0, 0, mContentSize.width, mContentSize.height).containsPoint(local))
        return false;
    // Each clipping ancestor must contain the point as well, not just the nearest. A child
    // scrolled half out of its box can be touched only on the half that shows.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* box = dynamic_cast<const Widget*>(node);
        if (box && box->clipsChildren()) {
            const Size& size = box->getContentSize();
            if (!Rect(0, 0, size.width, size.height).containsPoint(box->convertToNodeSpace(worldPoint)))
                return false;
        }
    }
    return true;
}

void Widget::setHighlighted(bool highlighted)
{
    // Moves call this again and again; onPressStateChanged runs only on a real change.
    if (highlighted == mHighlighted)
        return;
    mHighlighted = highlighted;
    onPressStateChanged();
}

void Widget::emit(TouchEventType type)
{
    // The handler may remove this widget; it lives until the handler returns.
    RefPtr<Widget> keep(this);
    if (mTouchCallback) {
        // A copy is called because the handler may set another callback while it runs.
        // mClickCallback is read after this call, so a change made on ENDED already counts for the
        // click.
        auto callback = mTouchCallback;
        callback(this, type);
    }
    if (type == TouchEventType::ENDED && mClickCallback) {
        auto callback = mClickCallback;
        callback(this);
    }
}

Widget* Widget::getClippingAncestor() const
{
    for (Node* node = getParent(); node; node = node->getParent())
        if (auto* box = dynamic_cast<Widget*>(node); box && box->clipsChildren())
            return box;
    return nullptr;
}

bool Widget::onTouchBegan(Touch* touch, Event*)
{
    // Returning false leaves the touch unclaimed, so this widget gets no further phases of it.
    if (!mEnabled || !mTouchEnabled || !isVisibleInTree() || !hitTest(touch->getLocation()))
        return false;
    mTouchBeganPosition = touch->getLocation();
    mTouchTaken = false;
    RefPtr<Widget> keep(this);
    setHighlighted(true);
    emit(TouchEventType::BEGAN);
    // Looked up after emit: if the BEGAN handler moved the widget elsewhere, the box it is in now
    // is told.
    if (Widget* box = getClippingAncestor())
        box->interceptTouch(TouchEventType::BEGAN, this, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*)
{
    mTouchMovePosition = touch->getLocation();
    RefPtr<Widget> keep(this);
    Widget* box = getClippingAncestor();
    if (mTouchTaken) {
        // The box already has the press, so its answer no longer matters.
        if (box)
            box->interceptTouch(TouchEventType::MOVED, this, touch);
        return;
    }
    if (box && box->interceptTouch(TouchEventType::MOVED, this, touch)) {
        // Set before the handler runs. The widget's press ends here with CANCELED, so letting go
        // later causes no click.
        mTouchTaken = true;
        setHighlighted(false);
        emit(TouchEventType::CANCELED);
        return;
    }
    // The highlight goes off when the finger slides out and comes back when it returns, while
    // MOVED is sent either way.
    setHighlighted(hitTest(mTouchMovePosition));
    emit(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*)
{
    mTouchEndPosition = touch->getLocation();
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    // Found before the handler runs, to be compared with the ancestor found afterwards.
    Widget* box = getClippingAncestor();
    if (mTouchTaken) {
        if (box)
            box->interceptTouch(TouchEventType::ENDED, this, touch);
        return;
    }
    // The release point decides: only ENDED leads to a click in emit, so sliding off before
    // letting go calls it off.
    emit(hitTest(mTouchEndPosition) ? TouchEventType::ENDED : TouchEventType::CANCELED);
    // The handler may have taken this widget out of the box.
    if (Widget* still = getClippingAncestor(); still && still == box)
        box->interceptTouch(TouchEventType::ENDED, this, touch);
}

// Reports CANCELED wherever the finger is, so a touch taken away by the system never clicks.
void Widget::onTouchCancelled(Touch* touch, Event*)
{
    mTouchEndPosition = touch->getLocation();
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

} // namespace engine::ui
