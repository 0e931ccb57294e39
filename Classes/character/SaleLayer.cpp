#include "character/SaleLayer.h"

#include "StandInScreen.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/StandInCharaList.h"

SaleLayer* SaleLayer::create()
{
    auto* layer = new SaleLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SaleLayer::init()
{
    if (!Layer::init())
        return false;
    StandInScreen::buildOverlay(this, "売却");
    setSaleListView();
    StandInCharaList::addSortButton(this, "SaleLayer", CharaOperationMenuLayer::SCREEN_Z);
    if (auto* menu = CharaOperationMenuLayer::create("sale"))
        addChild(menu, CharaOperationMenuLayer::SCREEN_Z);
    return true;
}

void SaleLayer::setSaleListView()
{
    StandInCharaList::show(this, true);
}
