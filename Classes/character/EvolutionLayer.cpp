#include "character/EvolutionLayer.h"

#include "StandInScreen.h"
#include "character/CharaOperationMenuLayer.h"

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
    StandInScreen::buildOverlay(this, "進化");
    if (auto* menu = CharaOperationMenuLayer::create("evolution"))
        addChild(menu, CharaOperationMenuLayer::SCREEN_Z);
    return true;
}

void EvolutionLayer::setEvolutionListView()
{
    engine::log("EvolutionLayer: no character list yet");
}

void EvolutionLayer::updateMaterialNum()
{
    engine::log("EvolutionLayer: no material count yet");
}
