#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The home screen: for now its background, the currency header (which the start-up's
// hand-overs land on and Common's currency changes refresh), the arena button and the town tab.
class Main : public engine::Layer {
public:
    // A new scene named "Main" holding a new home screen.
    static engine::Scene* createScene();
    static Main* create();
    bool init() override;

    static constexpr int HEADER_TAG = 55;
    static constexpr int COIN_FRAME_TAG = 108;

private:
    void setHeader();
    // The arena button and the tab bar's town tab.
    void setMenu();
};
