#pragma once

#include "engine/scene/Layer.h"

// The synthesis screen's overlay for now: its title, a way back that removes it, and the
// character screens' footer menu.
class SynthesisLayer : public engine::Layer {
public:
    static SynthesisLayer* create(int baseUserCharaId);
    bool init(int baseUserCharaId);
    using engine::Layer::init;

    // Rebuilds the character list after a new sort; the list comes with the screen.
    void setSynthesisListView();
    int getUserCharaId() const { return mUserCharaId; }

private:
    int mUserCharaId = 0;
};
