/*
 * Sets up what the mix result popups share, a centred picture and a close button near the bottom.
 * A tap on the button runs the callback first and closes the popup afterwards.
 */
#include "Town/MixResultLayer.h"

#include "Town/Common/VisibleUtils.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

bool MixResultLayer::initWithBackground(const std::string& picture)
{
    if (!TouchLayer::init())
        return false;
    auto* background = engine::Sprite::create(picture);
    background->setPosition(kesh::VisibleUtils::getPositionCenter());
    addChild(background);
    auto* item = engine::ui::MenuItemImage::create("btn_close_footer_mini.png", "btn_close_footer_mini.png",
        [this](engine::Ref* sender) { menuClose(sender); });
    item->setName("CloseButton");
    auto at = kesh::VisibleUtils::getPositionMiddleBottom(item, 0);
    item->setPosition(at.x, at.y + 100);
    auto* menu = engine::ui::Menu::createWithItem(item);
    menu->setName("CloseMenu");
    // Order 1 keeps the button above pictures that subclasses add later.
    addChild(menu, 1);
    return true;
}

void MixResultLayer::menuClose(engine::Ref*)
{
    // The callback may remove this popup, which must still exist for closeSelf.
    engine::RefPtr<MixResultLayer> keep(this);
    if (mCallback) {
        auto callback = mCallback;
        callback();
    }
    closeSelf();
}
