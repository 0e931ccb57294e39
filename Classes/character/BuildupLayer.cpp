/*
 * Assembles the level-up screen in a fixed order: overlay and title, then the character list, its
 * sort button and last the footer menu.
 */
#include "character/BuildupLayer.h"

#include "StandInScreen.h"
#include "character/CharaOperationMenuLayer.h"
#include "character/StandInCharaList.h"

BuildupLayer* BuildupLayer::create()
{
    auto* layer = new BuildupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BuildupLayer::init()
{
    if (!Layer::init())
        return false;
    StandInScreen::buildOverlay(this, "強化");
    setBuildupListView();
    StandInCharaList::addSortButton(this, "BuildupLayer");
    // A menu that cannot be built is left out, and the screen still opens.
    if (auto* menu = CharaOperationMenuLayer::create("buildup"))
        addChild(menu, CharaOperationMenuLayer::SCREEN_Z);
    return true;
}

void BuildupLayer::setBuildupListView()
{
    StandInCharaList::show(this);
}
