#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

// Base of the town's popups: claims every touch that comes down to it, so nothing beneath
// reacts while it is open. Its listener is heard while the layer is on the running scene.
class TouchLayer : public engine::Layer {
public:
    ~TouchLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

protected:
    TouchLayer() = default;
    // Removes the popup from its parent; safe from inside one of its own handlers.
    void closeSelf();
    // Lays "black.png" from the top of the visible area down, under the popup's frame.
    void addTopShade();

    engine::EventListenerTouchOneByOne* mTouchListener = nullptr; // retained
};
