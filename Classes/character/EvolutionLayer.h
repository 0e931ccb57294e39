#pragma once

#include "character/GrowthRules.h"

#include "engine/scene/Layer.h"

#include <vector>

namespace engine {
namespace ui {
class Button;
}
} // namespace engine

// The evolution screen: a base character fixed at its opening, the preview of its next
// evolution with the material characters it needs ("frameAfterEvolution"), the base and the
// picked partner side by side ("frameEvolution"), the list of the base's other copies to pick
// the partner from, and the evolve button with its diamond price. Definitions by concern:
// EvolutionLayer.cpp (frame, list, picks, buttons), EvolutionPanels.cpp (the three panels),
// EvolutionStep.cpp (materials, price and the step itself).
class EvolutionLayer : public engine::Layer {
public:
    static EvolutionLayer* create(int userCharaId);
    virtual bool init(int userCharaId);
    using engine::Layer::init;

    // Builds the partner list "evolutionListView" anew.
    virtual void setEvolutionListView();
    // Counts the owned materials again (after the shop sold some) and offers the step anew.
    virtual void updateMaterialNum();

    // The preview of the base's next evolution in "frameAfterEvolution"; sets the materials flag.
    void setFrameAfterEvolutionLayer(int userCharaId);
    // The base (isLeft) or the partner in "frameEvolution"; the base sets mBaseCharaId.
    void setFrameEvolutionLayer(bool isLeft, int userCharaId);

    int getUserCharaId() const { return mBaseUserCharaId; }
    int getPartnerUserCharaId() const { return mPartnerUserCharaId; }

    static constexpr int OVERLAY_Z = 109;
    // The owned-material count in the preview.
    static constexpr int MATERIAL_COUNT_TAG = 136;

private:
    EvolutionLayer() = default;

    // --- frame, list, picks and buttons (EvolutionLayer.cpp) ---
    void addFooter();
    void pick(int userCharaId, int charaId);
    engine::ui::Button* evolveButton() const;
    void back();
    void openMaterialShop();

    // --- materials, price and the step (EvolutionStep.cpp) ---
    struct Materials {
        GrowthRules::Material rule;
        std::vector<int> owned; // outside the party, lowest level first; never the base or partner
    };
    Materials materials() const;
    // The count under the preview and mMaterialEnoughFlag, from materials().
    void countMaterials();
    // Diamonds for evolving with the partner: by its number of skills.
    static int priceFor(int partnerUserCharaId);
    // The partner's price on the evolve button, which is enabled when it is covered and the
    // materials suffice; never disabled here.
    void offerEvolution();
    void evolve();

    int mBaseUserCharaId = 0;
    int mPartnerUserCharaId = 0;
    int mBaseCharaId = 0;
    int mPartnerCharaId = 0;
    bool mMaterialEnoughFlag = false;
};
