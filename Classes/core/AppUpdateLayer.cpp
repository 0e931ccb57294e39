#include "AppUpdateLayer.h"

#include "Common.h"
#include "NativeBridge.h"
#include "ResManage.h"
#include "Sound.h"
#include "UD.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

const Color4B kOutline(60, 27, 2, 255);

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
    layer->autorelease();
    return layer;
}

bool AppUpdateLayer::init()
{
    if (!Layer::init())
        return false;
    const Size visible = Director::getInstance()->getVisibleSize();

    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 128), visible.width, visible.height);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    dim->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dim);
    addChild(dim);

    Sprite* frame = Sprite::create("popup.png");
    frame->setPosition(visible.width / 2, visible.height / 2);
    addChild(frame);
    const Size box = frame->getContentSize();

    Label* title = Label::createWithTTF(textOr(111, "アップデートのお知らせ"), "font/LOGOG_UG.TTF", 28);
    title->enableOutline(kOutline, 3);
    title->setTextColor(Color4B(255, 255, 0, 255));
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(box.width * 0.09f, box.height * 0.82f);
    frame->addChild(title);

    const std::string message = textOr(112, "新しいバージョンが公開されています。") + "\n"
        + textOr(113, "ストアからアップデートしてください。");
    Label* body = Label::createWithTTF(message, "font/LOGOG_UG.TTF", 20);
    body->enableOutline(kOutline, 3);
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
        UD::saveBool("UpdateGoFlag", false);
        Director::getInstance()->replaceScene(TransitionFade::create(0.5f, ResManage::createScene()));
        return;
    }
    UD::saveBool("UpdateGoFlag", true);
    NativeBridge::openStore();
}
