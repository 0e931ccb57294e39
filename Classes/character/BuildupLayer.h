#pragma once

#include "engine/scene/Layer.h"

// The buildup screen's overlay for now: its title, a way back that removes it, and the
// character screens' footer menu.
class BuildupLayer : public engine::Layer {
public:
    static BuildupLayer* create();
    bool init();
    using engine::Layer::init;

    // Rebuilds the character list after a new sort; the list comes with the screen.
    void setBuildupListView();

};
