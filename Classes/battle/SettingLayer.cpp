/*
 * Shows a popup with a yes/no question that sets whether skill effects are cut. `init` builds the
 * cover, frame, texts and buttons; the yes and no buttons end in `answer`, which stores the choice
 * and removes the layer, while close only removes it.
 */
#include "battle/SettingLayer.h"

#include "battle/FightWidgets.h"

#include "Common.h"
#include "Popup.h"
#include "Sound.h"
#include "UD.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using namespace engine;

SettingLayer* SettingLayer::create()
{
    auto* layer = new SettingLayer();
    // `autorelease` comes only after a successful `init`; a failed layer is deleted here and the
    // caller gets null.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SettingLayer::init()
{
    if (!Layer::init())
        return false;
    auto* common = Common::getInstance();
    Popup::addCover(this);
    Sprite* frame = Popup::addFrame(this, "popup.png");
    frame->setName("frame");
    // Children of the frame are placed by shares of its size, so the layout follows the picture.
    const Size size = frame->getContentSize();

    auto* title = FightWidgets::label(common->getText(90), 28, 3);
    title->setTextColor(Color4B(255, 255, 0, 255));
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(size.width * 0.09f, size.height * 0.82f);
    frame->addChild(title, 0, "title");
    auto* message = FightWidgets::label(common->getText(91), 20, 3);
    message->setAnchorPoint(Vec2(0, 1));
    message->setPosition(title->getPositionX(), size.height * 0.6f);
    frame->addChild(message, 0, "message");

    auto* close = FightWidgets::button("btn_popupclose.png", "", [this] {
        Sound::playSE("se_touch");
        removeFromParent();
    });
    close->setPosition(Vec2(size.width * 0.94f, size.height * 0.99f));
    frame->addChild(close, 1, "close");
    auto* yes = FightWidgets::button("btn_yes.png", "", [this] { answer(true); });
    yes->setPosition(Vec2(size.width * 0.3f, size.height * 0.1f));
    frame->addChild(yes, 1, "yes");
    auto* no = FightWidgets::button("btn_no.png", "", [this] { answer(false); });
    no->setPosition(Vec2(size.width * 0.7f, yes->getPositionY()));
    frame->addChild(no, 1, "no");
    return true;
}

void SettingLayer::answer(bool cut)
{
    Sound::playSE("se_touch");
    // The flag serves the running game, the saved value later launches. Removal comes last because
    // the parent may hold the layer's final reference.
    Common::getInstance()->mEffectCutFlag = cut;
    UD::saveBool("EffectCutFlag", cut);
    removeFromParent();
}
