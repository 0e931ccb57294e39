#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

// The footer ad slot. No ads are shown: the slot stays an empty layer at its position.
class WebViewADLayer : public engine::Layer {
public:
    static WebViewADLayer* create(engine::Vec2 position);
    bool init() override;
};
