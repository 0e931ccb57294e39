#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

// The footer ad slot. No ads are shown: an empty layer that draws nothing and takes no
// touches, so a screen with the slot behaves as one without it.
class WebViewADLayer : public engine::Layer {
public:
    static WebViewADLayer* create(engine::Vec2 position);
    ~WebViewADLayer() override;
    // The position is not used.
    bool init(engine::Vec2 position);
    using engine::Layer::init;
};
