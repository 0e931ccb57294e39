/*
 * Adds an amount frame to a header through ScreenHeader and puts a plus button on it that opens
 * the shop. The currency decides the pictures, the node names and the shop mode together.
 */
#include "home/CurrencyHeader.h"

#include "ScreenHeader.h"
#include "arena/ArenaWidgets.h"
#include "gacha_shop/ShopLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <string>

namespace {

constexpr int kOverlayZ = 109;

} // namespace

engine::Sprite* CurrencyHeader::add(engine::Node* screen, engine::Sprite* header, Currency currency, float x,
                                    float labelX, bool shopOnParent)
{
    const bool coin = currency == Currency::Coin;
    // Serves both as the amount's name and as the stem of the frame and button names, so the three
    // stay in step.
    const std::string column = coin ? "coin" : "diamond";
    engine::Sprite* frame = ScreenHeader::addAmount(header, column + "BG",
                                                    coin ? "header_frame_coin.png" : "header_frame_jewel.png", x,
                                                    column, labelX);
    const engine::Size size = frame->getContentSize();
    const int shopMode = coin ? 2 : 1;
    // The button is the screen's descendant: while it can be pressed the screen is there.
    engine::ui::Button* plus = ArenaWidgets::button("btn_plus.png", [screen, shopMode, shopOnParent] {
        // The parent is looked up at the press, not when the header is built, so the screen may be
        // attached later. A screen without one ignores the press.
        engine::Node* host = shopOnParent ? screen->getParent() : screen;
        if (!host)
            return;
        if (auto* shop = ShopLayer::create(shopMode))
            host->addChild(shop, kOverlayZ);
    });
    plus->setAnchorPoint(engine::Vec2(1, 0.5f));
    plus->setPosition(engine::Vec2(size.width, size.height * 0.5f));
    frame->addChild(plus, 0, column + "Plus");
    return frame;
}
