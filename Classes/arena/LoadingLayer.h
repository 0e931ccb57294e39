#pragma once

#include "engine/scene/Layer.h"

// The dim cover with a waiting text that the arena lays over itself while its rankings load;
// it takes every touch, so nothing below reacts until it is removed.
class LoadingLayer : public engine::Layer {
public:
    static LoadingLayer* create();
    bool init() override;
};
