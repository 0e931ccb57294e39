#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The mission list: every mission of "mission_master" with its next reward level, the
// progress towards it and a claim button that pays the level's diamonds.
class Mission : public engine::Layer {
public:
    // A new scene named "Mission" holding a new mission list.
    static engine::Scene* createScene();
    static Mission* create();
    ~Mission() override;
    bool init() override;

    void setBG();
    void setHeader();
    void setList();
    void setFooter();
    // Fills the list anew and scrolls it to mListPosition when that was saved.
    void setLayout();

    // The list's inner-container position, saved before a claim rebuilds the list.
    engine::Vec2 mListPosition;

    static constexpr int OVERLAY_Z = 109;
    static constexpr int AD_Z = 108;

private:
    Mission() = default;
    void claim(int missionId, int diamonds);
};
