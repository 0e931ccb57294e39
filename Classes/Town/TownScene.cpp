#include "Town/TownScene.h"

TownScene* TownScene::create()
{
    auto* layer = new TownScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TownScene::init()
{
    return Layer::init();
}

// The map's background hook does nothing.
void TownScene::onEnterBackground() {}

// No buildings are placed yet, so there is no timer to reload.
void TownScene::onEnterForeground() {}
