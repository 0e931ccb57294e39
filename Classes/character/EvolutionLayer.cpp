#include "character/EvolutionLayer.h"

#include "StandInScreen.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/StandInCharaList.h"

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
