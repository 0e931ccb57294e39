#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The first of the town's two splash screens, started by the home screen's town tab; a second
// after it is shown it hands over to the intro scene.
class BootScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static BootScene* create();
    ~BootScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void changeScene(float dt);

private:
    BootScene() = default;
};
