#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

namespace engine::ui {

class ScrollView;

// Told after the content moved or zoomed.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

// A window of `viewSize` onto a larger container: one finger drags the container, two pinch
// it between the zoom limits. The offset is the container's position inside the view; the
// content size is the container's unzoomed size. Without bouncing the offset always stays
// where the content covers the view. The touch handlers are virtual so a subclass can take
// taps apart from drags; its listener is heard while the view is on the running scene.
class ScrollView : public Layer {
public:
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    void setContainer(Node* container);
    Node* getContainer() const { return mContainer; }
    void setDelegate(ScrollViewDelegate* delegate) { mDelegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return mDelegate; }

    const Size& getViewSize() const { return mViewSize; }
    void setViewSize(const Size& size);
    // The container's unzoomed size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    // Zooms about the centre of the view.
    void setZoomScale(float scale, bool animated = false);
    float getZoomScale() const;
    void setMinScale(float scale) { mMinScale = scale; }
    void setMaxScale(float scale) { mMaxScale = scale; }
    float getMinScale() const { return mMinScale; }
    float getMaxScale() const { return mMaxScale; }
    void setBounceable(bool bounceable) { mBounceable = bounceable; }
    bool isBounceable() const { return mBounceable; }
    // The offsets that keep the zoomed content over the view.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // A single finger is down on the view.
    bool isDragging() const { return mDragging; }
    bool isTouchMoved() const { return mTouchMoved; }
    std::size_t getTouchCount() const { return mTouches.size(); }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "ScrollView"; }

protected:
    ScrollView() = default;
    // After every change of the offset, before the delegate hears of it.
    virtual void onScrolled() { }
    Vec2 clamped(const Vec2& offset) const;
    void zoomAbout(float scale, const Vec2& viewPoint);
    void forgetTouch(Touch* touch);

    Size mViewSize;
    Node* mContainer = nullptr; // child
    ScrollViewDelegate* mDelegate = nullptr;
    EventListenerTouchOneByOne* mListener = nullptr; // retained
    std::vector<Touch*> mTouches; // not retained: the dispatcher's, while down
    float mMinScale = 1, mMaxScale = 1;
    bool mBounceable = true;
    bool mDragging = false;
    bool mTouchMoved = false;
    float mPinchDistance = 0;
    float mPinchScale = 1;
};

} // namespace engine::ui
