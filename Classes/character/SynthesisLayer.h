#pragma once

#include "engine/scene/Layer.h"

#include <cstdint>
#include <string>

// The skill synthesis screen: a base and then a material of its attribute picked from the grid
// "SynthesislistView", their panels in the frame "frameSynthesis", the material's diamond
// price on the synthesis button, and the synthesis that merges the material's skills into the
// base, deletes the material and opens a fresh screen on the base with its detail sheet above.
class SynthesisLayer : public engine::Layer {
public:
    static SynthesisLayer* create(int baseId);
    bool init(int baseId);
    using engine::Layer::init;

    // The panel of a chosen character in the frame's left (base) or right (material) half. A
    // character whose row is gone is not chosen.
    void setFrameSynthesisLayer(bool isBase, int userCharaId);
    // Builds the grid anew with the dimming of the current choice; every tap and the sort
    // popup run it.
    void setSynthesisListView();

    // user_character ids of the choice, 0 for none, and their "chara_master" attribute texts.
    int32_t mBaseID = 0;
    int32_t mMaterialID = 0;
    std::string mBaseAttribute;
    std::string mMaterialAttribute;

    static constexpr int OVERLAY_Z = 109;

private:
    SynthesisLayer() = default;
    void addFooter();
    // The rules of a tap on the cell of userCharaId.
    void choose(int userCharaId, const std::string& attribute);
    bool isDimmed(int userCharaId, int deckNumber, const std::string& attribute) const;
    void showPrice(int price);
    void synthesize();
    // After a synthesis: a new screen on the base and its detail sheet in this one's place.
    void reopen();
};
