#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The gacha screen opened on one gacha type; for now only its title and the way home.
class Gacha : public engine::Layer {
public:
    // A new scene (not named) holding the gacha on type.
    static engine::Scene* createScene(int type);
    static Gacha* create(int type);
    bool init(int type);

    int getType() const { return mType; }

private:
    int mType = 0;
};
