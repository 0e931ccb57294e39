#pragma once

#include "engine/scene/Layer.h"

// The buildup screen's overlay for now: its title, a way back that removes it, and the
// character screens' footer menu, with the sorted character list and its sort button.
class BuildupLayer : public engine::Layer {
public:
    static BuildupLayer* create();
    bool init();
    using engine::Layer::init;

    // Rebuilds the character list from the sorted records; the sort popup runs it again.
    void setBuildupListView();

};
