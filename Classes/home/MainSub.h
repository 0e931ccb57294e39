#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class Scene;
}

// A full screen that shows one overlay screen over the current stage's background with the
// home music: "buildup", "formation", "help", "status", "shopJewel" or "shopGold". The shown
// screen's own back button leaves it; any other word shows only the background.
class MainSub : public engine::Layer {
public:
    // A new scene named "MainSub" holding the host of kind.
    static engine::Scene* createScene(const std::string& kind);
    static MainSub* create(const std::string& kind);
    ~MainSub() override;
    bool init(const std::string& kind);
    using engine::Layer::init;

    // The background of Common's current stage, "bg/bg_%s.png" with the stage table's column 2.
    void setBG();
    void setLayer(const std::string& kind);

    // The party status sheet as the shown screen.
    void openStatus();

private:
    MainSub() = default;
};
