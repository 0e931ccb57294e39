#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The first screen: the package's splash picture for a second, then a fade to the start-up hub.
class Splash : public engine::Layer {
public:
    static engine::Scene* createScene();
    static Splash* create();
    bool init() override;

    static constexpr float SHOW_SECONDS = 1.0f;
    static constexpr float FADE_SECONDS = 0.5f;

private:
    void setBG();
};
