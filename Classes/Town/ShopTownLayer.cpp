#include "Town/ShopTownLayer.h"

ShopTownLayer* ShopTownLayer::create()
{
    auto* layer = new ShopTownLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ShopTownLayer::~ShopTownLayer() = default;

bool ShopTownLayer::init()
{
    return initWithTitle("建物ショップ");
}

void ShopTownLayer::onClose()
{
    if (mCloseCallback)
        mCloseCallback();
}
