#pragma once

#include "engine/scene/LayerColor.h"

namespace engine {
class Scene;
}

// Second demo screen: a coloured field with a Japanese caption; ends the run after a while.
class DemoTitleLayer : public engine::LayerColor {
public:
    static engine::Scene* createScene();
    static DemoTitleLayer* create();
    bool init() override;

    static constexpr float SHOW_SECONDS = 2.0f;

private:
    void finish(float dt);
};
