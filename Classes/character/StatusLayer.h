#pragma once

#include "engine/scene/Layer.h"

// The party status sheet: a popup listing the members of the battle data, closed by its button.
class StatusLayer : public engine::Layer {
public:
    static StatusLayer* create();
    bool init() override;
};
