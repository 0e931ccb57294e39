#pragma once

#include "engine/scene/Layer.h"

// The battle's effect-cut popup: yes cuts the skill effects from now on and in later
// launches, no brings them back, close keeps what was set.
class SettingLayer : public engine::Layer {
public:
    static SettingLayer* create();
    bool init() override;

private:
    void answer(bool cut);
};
