#include "gacha_shop/ShopLayer.h"

#include "Popup.h"
#include "ScreenHeader.h"
#include "StandInScreen.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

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
    // Its own currency header, which Common's coin and diamond changes refresh.
    engine::Sprite* header = ScreenHeader::add(this, "");
    ScreenHeader::addAmount(header, "coinBG", "header_frame_coin.png", 0.77f, "coin", 0.77f);
    ScreenHeader::addAmount(header, "diamondBG", "header_frame_jewel.png", 0.462f, "diamond", 0.692f);
    return true;
}
