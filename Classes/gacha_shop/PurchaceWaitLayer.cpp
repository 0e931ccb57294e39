/*
 * Builds an autoreleased layer whose init lays a Popup cover over it with argument 100; a failed
 * init deletes the layer and gives back null.
 */
#include "gacha_shop/PurchaceWaitLayer.h"

#include "Popup.h"

PurchaceWaitLayer* PurchaceWaitLayer::create()
{
    auto* layer = new PurchaceWaitLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PurchaceWaitLayer::~PurchaceWaitLayer() = default;

bool PurchaceWaitLayer::init()
{
    if (!Layer::init())
        return false;
    Popup::addCover(this, 100);
    return true;
}

void PurchaceWaitLayer::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
}
