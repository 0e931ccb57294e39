#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

namespace engine::ui {

// A node that reacts to touches on its box. Enabled, bright and touch-enabled are three
// switches: it reacts while enabled and touch-enabled (and it and every ancestor are visible);
// bright only changes its look. It claims and swallows the touches it takes.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Pictures by file (through the search paths) or by sprite-frame name.
    enum class TextureResType { LOCAL, PLIST };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // One handler for every phase: BEGAN on a press inside, MOVED while held, ENDED when
    // released inside, CANCELED when released outside or when the touch is taken away.
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { mTouchCallback = callback; }
    // Called after ENDED.
    void addClickEventListener(const ccWidgetClickCallback& callback) { mClickCallback = callback; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    virtual void setBright(bool bright);
    bool isBright() const { return mBright; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    // Held down with the finger inside.
    bool isHighlighted() const { return mHighlighted; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;

    // Whether a point in world (design) coordinates lies in the widget's box.
    virtual bool hitTest(const Vec2& worldPoint) const;
    const Vec2& getTouchBeganPosition() const { return mTouchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return mTouchMovePosition; }
    const Vec2& getTouchEndPosition() const { return mTouchEndPosition; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    std::string getDescription() const override { return "Widget"; }

protected:
    Widget() = default;
    // The look follows enabled, bright and highlighted.
    virtual void onPressStateChanged() {}
    // A widget that shows its children only inside its box also lets them be touched only there.
    virtual bool clipsChildren() const { return false; }
    // Told of each phase of a press that sender took inside this widget's box; returning true
    // from MOVED takes the rest of the press over (sender is cancelled), as a list does once
    // the finger has moved far enough to scroll.
    virtual bool interceptTouch(TouchEventType /*phase*/, Widget* /*sender*/, Touch* /*touch*/) { return false; }
    // The nearest clipping ancestor, which hears this widget's presses.
    Widget* getClippingAncestor() const;
    void setHighlighted(bool highlighted);
    void emit(TouchEventType type);

    bool mEnabled = true;
    bool mBright = true;
    bool mTouchEnabled = false;
    bool mHighlighted = false;
    EventListenerTouchOneByOne* mTouchListener = nullptr; // retained; registered from init on
    ccWidgetTouchCallback mTouchCallback;
    ccWidgetClickCallback mClickCallback;
    Vec2 mTouchBeganPosition;
    Vec2 mTouchMovePosition;
    Vec2 mTouchEndPosition;
    bool mTouchTaken = false; // the press went over to the clipping ancestor
};

} // namespace engine::ui
