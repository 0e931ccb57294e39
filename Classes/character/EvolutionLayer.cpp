#include "character/EvolutionLayer.h"

#include "Popup.h"
#include "StandInScreen.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/FormationLayer.h"
#include "character/StandInCharaList.h"

#include "engine/base/Log.h"

EvolutionLayer* EvolutionLayer::create(int userCharaId)
{
    auto* layer = new EvolutionLayer();
    if (!layer->init(userCharaId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool EvolutionLayer::init(int userCharaId)
{
    if (!Layer::init())
        return false;
    mUserCharaId = userCharaId;
    Popup::addCover(this, 200);
    StandInScreen::build(this, "進化", [this] { back(); });
    setEvolutionListView();
    StandInCharaList::addSortButton(this, "EvolutionLayer");
    if (auto* menu = CharaOperationMenuLayer::create("evolution"))
        addChild(menu, CharaOperationMenuLayer::SCREEN_Z);
    return true;
}

void EvolutionLayer::setEvolutionListView()
{
    StandInCharaList::show(this);
}

void EvolutionLayer::updateMaterialNum()
{
    engine::log("EvolutionLayer: no material count yet");
}

void EvolutionLayer::back()
{
    // Opened from the formation: a new formation screen shows the member as it now stands.
    engine::Node* formation = getParent();
    engine::Node* holder = formation ? formation->getParent() : nullptr;
    if (!holder || formation->getName() != "formationLayer") {
        removeFromParent();
        return;
    }
    if (auto* rebuilt = FormationLayer::create())
        holder->addChild(rebuilt, FormationLayer::OVERLAY_Z);
    formation->removeFromParent();
}
