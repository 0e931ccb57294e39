#pragma once

#include "engine/scene/Layer.h"

// The synthesis screen's overlay for now: its title, a way back that removes it, and the
// character screens' footer menu, with the sorted character list and its sort button.
class SynthesisLayer : public engine::Layer {
public:
    static SynthesisLayer* create(int baseUserCharaId);
    bool init(int baseUserCharaId);
    using engine::Layer::init;

    // Rebuilds the character list from the sorted records; the sort popup runs it again.
    void setSynthesisListView();
    int getUserCharaId() const { return mUserCharaId; }

private:
    int mUserCharaId = 0;
};
