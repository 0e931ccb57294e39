#pragma once

#include "engine/ui/ScrollView.h"

// The map's pinch-zoom view. It scrolls and zooms as the engine's view does, tells a tap
// from a drag (more than 10 points) and passes taps, and the touches its container claims,
// on to the container.
class TouchScrollView : public engine::ui::ScrollView {
public:
    static TouchScrollView* create(const engine::Size& viewSize, engine::Node* container);
    ~TouchScrollView() override;
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

private:
    TouchScrollView() = default;
    // The container as the map whose handlers take the touches (null for any other node).
    class MapLayer* map() const;

    bool mMoved = false;
    bool mContainerTouch = false;
    engine::Vec2 mTouchStart;
};
