#include "gacha_shop/ShopLayer.h"

#include "Popup.h"
#include "StandInScreen.h"

#include "engine/base/Ref.h"

#include <string>

ShopLayer* ShopLayer::create(int mode)
{
    auto* layer = new ShopLayer();
    if (!layer->init(mode)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ShopLayer::init(int mode)
{
    if (!Layer::init())
        return false;
    mMode = mode;
    Popup::addCover(this, 200);
    engine::WeakRef<ShopLayer> self(this);
    StandInScreen::build(this, "ショップ " + std::to_string(mode), [self] {
        if (ShopLayer* shop = self.get())
            shop->removeFromParent();
    });
    return true;
}
