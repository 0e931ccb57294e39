/*
 * Builds the arena's waiting cover: create() allocates the layer and drops it again if init()
 * fails, and init() centres a text on the cover that Popup lays over it.
 */
#include "arena/LoadingLayer.h"

#include "arena/ArenaWidgets.h"

#include "Common.h"
#include "Popup.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

LoadingLayer* LoadingLayer::create()
{
    auto* layer = new LoadingLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The caller does not own the layer; a parent must take it before the pool drains.
    layer->autorelease();
    return layer;
}

bool LoadingLayer::init()
{
    if (!Layer::init())
        return false;
    engine::LayerColor* cover = Popup::addCover(this);
    const engine::Size size = cover->getContentSize();
    engine::Label* text = ArenaWidgets::label(Common::getInstance()->getText(129), 28);
    text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    text->setPosition(size.width / 2, size.height / 2);
    cover->addChild(text, 0, "loadingText");
    return true;
}
