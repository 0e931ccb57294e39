/*
 * Builds the update prompt out of a cover, a framed panel, a title, a message and one button, then
 * lets that button alternate between two actions. Which action comes next is held in the stored
 * flag "UpdateGoFlag" and not in the layer, so a rebuilt prompt carries on from where the last one
 * stopped.
 */
#include "AppUpdateLayer.h"

#include "Common.h"
#include "NativeBridge.h"
#include "Popup.h"
#include "ResManage.h"
#include "Sound.h"
#include "UD.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// On a first run the prompt can come before any "text" table is installed.
std::string textOr(int id, const char* fallback)
{
    std::string text = Common::getInstance()->getText(id);
    return text.empty() ? fallback : text;
}

} // namespace

AppUpdateLayer* AppUpdateLayer::create()
{
    auto* layer = new AppUpdateLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // Reached only after init() succeeded; from here the autorelease pool frees the layer unless a
    // parent has retained it.
    layer->autorelease();
    return layer;
}

bool AppUpdateLayer::init()
{
    if (!Layer::init())
        return false;

    Popup::addCover(this);

    Sprite* frame = Popup::addFrame(this, "popup.png");
    const Size box = frame->getContentSize();

    Label* title = Popup::makeLabel(textOr(111, "アップデートのお知らせ"), 28);
    title->setTextColor(Color4B(255, 255, 0, 255));
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(box.width * 0.09f, box.height * 0.82f);
    frame->addChild(title);

    const std::string message = textOr(112, "新しいバージョンが公開されています。") + "\n"
        + textOr(113, "ストアからアップデートしてください。");
    Label* body = Popup::makeLabel(message, 20);
    // Anchored at its top left corner, so longer texts grow downwards from 60% of the panel's
    // height.
    body->setAnchorPoint(Vec2(0, 1));
    body->setPosition(title->getPositionX(), box.height * 0.6f);
    frame->addChild(body);

    auto* button = ui::Button::create("btn_yes.png", "btn_yes.png");
    button->setPosition(Vec2(box.width * 0.5f, box.height * 0.1f));
    button->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED)
            onButton();
    });
    frame->addChild(button, 0, "btnUpdate");
    return true;
}

void AppUpdateLayer::onButton()
{
    Sound::playSE("se_touch");
    if (UD::loadBool("UpdateGoFlag")) {
        // Cleared before the start-up screen is rebuilt: should the prompt come up again, its
        // first press opens the store once more.
        UD::saveBool("UpdateGoFlag", false);
        Director::getInstance()->replaceScene(TransitionFade::create(0.5f, ResManage::createScene()));
        return;
    }
    UD::saveBool("UpdateGoFlag", true);
    NativeBridge::openStore();
}
