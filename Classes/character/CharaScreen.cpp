#include "character/CharaScreen.h"

#include "Popup.h"
#include "ScreenHeader.h"
#include "arena/ArenaWidgets.h"
#include "gacha_shop/ShopLayer.h"

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

using engine::Size;
using engine::Vec2;

engine::Sprite* CharaScreen::addCurrency(engine::Sprite* header, Currency currency, engine::Node* screen)
{
    const bool coin = currency == Currency::Coin;
    engine::Sprite* frame = coin
        ? ScreenHeader::addAmount(header, "coinBG", "header_frame_coin.png", 0.77f, "coin", 0.77f)
        : ScreenHeader::addAmount(header, "diamondBG", "header_frame_jewel.png", 0.462f, "diamond", 0.692f);
    const int tab = coin ? 2 : 1;
    engine::WeakRef<engine::Node> self(screen);
    engine::ui::Button* plus = ArenaWidgets::button("btn_plus.png", [self, tab] {
        engine::Node* shown = self.get();
        if (!shown || !shown->getParent())
            return;
        if (auto* shop = ShopLayer::create(tab))
            shown->getParent()->addChild(shop, OVERLAY_Z);
    });
    const Size fs = frame->getContentSize();
    plus->setAnchorPoint(Vec2(1, 0.5f));
    plus->setPosition(Vec2(fs.width, fs.height * 0.5f));
    frame->addChild(plus, 0, coin ? "coinPlus" : "diamondPlus");
    return frame;
}

engine::ui::Button* CharaScreen::addFooter(engine::Node* parent, std::function<void()> back)
{
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* footer = ArenaWidgets::sprite("frame_footer.png");
    footer->setAnchorPoint(Vec2(0.5f, 0));
    footer->setPosition(visible.width * 0.5f, 100);
    parent->addChild(footer, 0, "footer");
    engine::ui::Button* button = ArenaWidgets::button("btn_back.png", std::move(back));
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(Vec2(0, footer->getContentSize().height * 0.5f));
    footer->addChild(button, 0, "backButton");
    return button;
}

engine::ui::ListView* CharaScreen::addList(engine::Node* parent, float height, float top)
{
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* list = engine::ui::ListView::create();
    list->setGravity(engine::ui::ListView::Gravity::CENTER_VERTICAL);
    list->setBounceEnabled(true);
    list->setItemsMargin(8);
    list->setContentSize(Size(visible.width, visible.height * height));
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(Vec2(visible.width * 0.5f, visible.height * top));
    parent->addChild(list, 0, "list");
    return list;
}

engine::Label* CharaScreen::addLabel(engine::Node* parent, const std::string& text, float size, const Vec2& anchor,
                                     const Vec2& at, const std::string& name)
{
    engine::Label* label = Popup::makeLabel(text, size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 0, name);
    return label;
}
