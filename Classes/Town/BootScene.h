#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The town's first scene; for now its title and the way back home.
class BootScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static BootScene* create();
    bool init() override;
};
