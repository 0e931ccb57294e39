#pragma once

#include "engine/scene/Layer.h"

// The evolution screen's overlay for now: its title, a way back, and the character screens'
// footer menu, with the sorted character list and its sort button.
class EvolutionLayer : public engine::Layer {
public:
    static EvolutionLayer* create(int userCharaId);
    bool init(int userCharaId);
    using engine::Layer::init;

    // Rebuilds the character list from the sorted records; the sort popup runs it again.
    void setEvolutionListView();
    // Counts the material characters again (after the shop sold some).
    void updateMaterialNum();
    int getUserCharaId() const { return mUserCharaId; }
    // Leaves the screen; over the formation, a new formation screen takes the old one's place.
    void back();

private:
    int mUserCharaId = 0;
};
