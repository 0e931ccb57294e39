#pragma once

#include "engine/scene/Layer.h"

// The skills and abilities a character kind learns, by level: a full-screen overlay with its
// own coin header, removed by its back button.
class SkillListLayer : public engine::Layer {
public:
    static SkillListLayer* create(int charaId);
    ~SkillListLayer() override;
    bool init(int charaId);
    using engine::Layer::init;

    // The overlay's content on overlay: cover, header with the kind's name and the coins, the
    // list (entries above coverAbove covered) and the footer whose back removes overlay.
    static void build(engine::Layer* overlay, int charaId, int coverAbove);
};
