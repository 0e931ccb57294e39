#include "character/SynthesisLayer.h"

#include "StandInScreen.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/StandInCharaList.h"

SynthesisLayer* SynthesisLayer::create(int baseUserCharaId)
{
    auto* layer = new SynthesisLayer();
    if (!layer->init(baseUserCharaId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SynthesisLayer::init(int baseUserCharaId)
{
    if (!Layer::init())
        return false;
    mUserCharaId = baseUserCharaId;
    StandInScreen::buildOverlay(this, "合成");
    setSynthesisListView();
    StandInCharaList::addSortButton(this, "SynthesisLayer");
    if (auto* menu = CharaOperationMenuLayer::create("synthesis"))
        addChild(menu, CharaOperationMenuLayer::SCREEN_Z);
    return true;
}

void SynthesisLayer::setSynthesisListView()
{
    StandInCharaList::show(this);
}
