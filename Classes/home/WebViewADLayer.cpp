/*
 * Creates a bare layer: create() hands the position to init(), which ignores it and runs only the
 * base set-up.
 */
#include "home/WebViewADLayer.h"

WebViewADLayer* WebViewADLayer::create(engine::Vec2 position)
{
    auto* layer = new WebViewADLayer();
    if (!layer->init(position)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

WebViewADLayer::~WebViewADLayer() = default;

bool WebViewADLayer::init(engine::Vec2)
{
    return Layer::init();
}
