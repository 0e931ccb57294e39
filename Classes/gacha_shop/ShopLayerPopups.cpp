// The shop's popups: the diamond shortage, the price warning and the purchase results.
#include "gacha_shop/ShopLayer.h"

#include "Popup.h"
#include "Sound.h"
#include "UD.h"
#include "arena/ArenaWidgets.h"

#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"
#include "engine/ui/Button.h"

using engine::Color4B;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

const Color4B kYellow(255, 255, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

// A one-picture button centred at (fx, fy) of the frame.
engine::ui::Button* addButton(
    Sprite* frame, const char* picture, float fx, float fy, const char* name, const std::function<void()>& onEnded)
{
    auto* button = ArenaWidgets::button(picture, onEnded);
    const Size fs = frame->getContentSize();
    button->setPosition(Vec2(fs.width * fx, fs.height * fy));
    frame->addChild(button, 1, name);
    return button;
}

// The title in yellow, middle-left at (9 %, 82 %) of the frame.
engine::Label* addTitle(Sprite* frame, const std::string& text, float size)
{
    engine::Label* title = Popup::makeLabel(text, size);
    title->setTextColor(kYellow);
    title->setAnchorPoint(Vec2(0, 0.5f));
    const Size fs = frame->getContentSize();
    title->setPosition(fs.width * 0.09f, fs.height * 0.82f);
    frame->addChild(title, 0, "title");
    return title;
}

void addMessage(Sprite* frame, const std::string& text, float size, float fy)
{
    engine::Label* message = Popup::makeLabel(text, size);
    message->setAnchorPoint(Vec2(0, 1));
    const Size fs = frame->getContentSize();
    message->setPosition(fs.width * 0.09f, fs.height * fy);
    frame->addChild(message, 0, "message");
}

} // namespace

void ShopLayer::setBuyDiamond(int backMode)
{
    engine::LayerColor* cover = Popup::addCover(this);
    // Above a list that a later build puts back.
    cover->setLocalZOrder(POPUP_Z);
    cover->setName("buyDiamondPopup");
    Sprite* frame = Popup::addFrame(cover, "popup.png");
    frame->setName("popup");
    Common* common = Common::getInstance();
    addTitle(frame, common->getText(114), 20);
    addMessage(frame, common->getText(115) + "\n" + common->getText(116), 20, 0.6f);
    engine::WeakRef<engine::Node> popup(cover);
    auto close = [popup] {
        if (engine::Node* shown = popup.get())
            shown->removeFromParent();
    };
    addButton(frame, "btn_popupclose.png", 0.94f, 0.99f, "close", close);
    addButton(frame, "btn_yes.png", 0.3f, 0.1f, "yes", [this, backMode, close] {
        UD::saveInt("ShopBackMode", backMode);
        showTab(1);
        close();
    });
    addButton(frame, "btn_no.png", 0.7f, 0.1f, "no", close);
}

void ShopLayer::setPriceWarning(engine::Label* priceLabel)
{
    if (!priceLabel)
        return;
    Sound::playSE("se_cannotpush");
    priceLabel->setTextColor(kYellow);
    // The label may go with a rebuilt list before the delay ends.
    engine::WeakRef<engine::Label> label(priceLabel);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([label] {
        if (engine::Label* shown = label.get())
            shown->setTextColor(kWhite);
    })));
}

void ShopLayer::showPurchasePopup(
    const std::string& title, const std::string& message, const std::function<void()>& onClose)
{
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    Sprite* frame = ArenaWidgets::sprite("popup.png");
    frame->setAnchorPoint(Vec2(0.5f, 1));
    frame->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(frame, POPUP_Z, "resManagePopup");
    // The popup dims nothing, but what lands on it is its own: the close button lies over the
    // next row's buy button, and a tap meant for the popup must never start a purchase. The
    // list stays usable around it.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [frame](engine::Touch* touch, engine::Event*) {
        const Size size = frame->getContentSize();
        return engine::Rect(0, 0, size.width, size.height)
            .containsPoint(frame->convertToNodeSpace(touch->getLocation()));
    };
    frame->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, frame);
    addTitle(frame, title, 28);
    addMessage(frame, message, 20, 0.5f);
    engine::WeakRef<Sprite> popup(frame);
    addButton(frame, "btn_popupclose.png", 0.94f, 0.99f, "close", [popup, onClose] {
        if (Sprite* shown = popup.get())
            shown->removeFromParent();
        if (onClose)
            onClose();
    });
}
