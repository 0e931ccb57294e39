#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The arena screen. For now what an arena battle returns to: the scene "Arena", which puts
// the engine's speed back to normal when it opens.
class Arena : public engine::Layer {
public:
    static engine::Scene* createScene();
    static Arena* create();
    bool init() override;
};
