#include "home/WebViewADLayer.h"

WebViewADLayer* WebViewADLayer::create(engine::Vec2 position)
{
    auto* layer = new WebViewADLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->setPosition(position);
    layer->autorelease();
    return layer;
}

bool WebViewADLayer::init()
{
    return Layer::init();
}
