#pragma once

#include "engine/base/Value.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The second splash: makes the town's folder the only search path, loads the town's sprite
// frames and the cats' animations (and, on the first visit, all town data), then hands over
// to the town a second after it is shown.
class IntroScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static IntroScene* create();
    ~IntroScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void changeScene(float dt);
    // Caches "animation<id>": frame k held for whole 0.1 s steps of the row's seconds for k.
    void loadAnimation(const engine::ValueMap& row);

private:
    IntroScene() = default;
};
