#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// First demo screen: the package's splash picture and a title; fades to DemoTitleLayer.
class DemoSplashLayer : public engine::Layer {
public:
    static engine::Scene* createScene();
    static DemoSplashLayer* create();
    bool init() override;

    static constexpr float SHOW_SECONDS = 1.0f;
    static constexpr float FADE_SECONDS = 0.5f;

private:
    void next(float dt);
};
