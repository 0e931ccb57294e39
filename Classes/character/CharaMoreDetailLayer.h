#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Node;
}

// The full detail sheet of a character over the screen that opens it: name, attribute, level,
// figure, next level-up price, stats with bars, marks, the skill-list button and the list of
// skills. The owned view (a user_character id) carries the currencies; the master view (a
// chara_master id) shows the kind at level 1. Mode 0 plain, 1 after a synthesis, 2 of the
// evolution screen, the last two with their banner and effect; any other mode reads as 0.
class CharaMoreDetailLayer : public engine::Layer {
public:
    static CharaMoreDetailLayer* create(int id, int mode);
    static CharaMoreDetailLayer* create(int id, int mode, bool isMaster);
    ~CharaMoreDetailLayer() override;
    bool init(int id, int mode, bool isMaster);
    using engine::Layer::init;

private:
    // The character panel on the cover, the list below it filled.
    void buildPanel(engine::Node* cover, int id, int mode, bool isMaster);
};
