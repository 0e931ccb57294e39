#include "Town/ItemLayer.h"

ItemLayer* ItemLayer::create()
{
    auto* layer = new ItemLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ItemLayer::~ItemLayer() = default;

bool ItemLayer::init()
{
    return initWithTitle("アイテム");
}
