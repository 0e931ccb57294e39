#include "Town/MixLayer.h"

MixLayer* MixLayer::create()
{
    auto* layer = new MixLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MixLayer::~MixLayer() = default;

bool MixLayer::init()
{
    return initWithTitle("調合");
}
