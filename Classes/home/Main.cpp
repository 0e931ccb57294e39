#include "home/Main.h"

#include "Sound.h"
#include "Town/BootScene.h"
#include "UD.h"
#include "WXSqlite.h"
#include "arena/Arena.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/ActionManager.h"
#include "engine/ui/Button.h"

#include <string>

namespace {

constexpr const char* kFont = "font/LOGOG_UG.TTF";

int userParameter(const std::string& column)
{
    auto rows = WXSqlite::getInstance()->selectData(column, "user_parameter", "id = 1");
    if (rows.empty() || !rows[0].count(column))
        return 0;
    return rows[0][column];
}

} // namespace

engine::Scene* Main::createScene()
{
    auto* scene = engine::Scene::create();
    scene->setName("Main");
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

Main* Main::create()
{
    auto* layer = new Main();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Main::init()
{
    if (!Layer::init())
        return false;
    auto* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    if (auto* bg = engine::Sprite::create("bg/bg_8.png")) {
        bg->setPosition(visible.width / 2, visible.height / 2);
        addChild(bg, 0, "bg");
    }
    setHeader();
    setMenu();
    return true;
}

void Main::setMenu()
{
    using engine::ui::Widget;
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* arena = engine::ui::Button::create("btn_arena.png", "btn_arena.png");
    arena->setPosition(engine::Vec2(visible.width * 0.75f, visible.height * 0.3f));
    arena->addTouchEventListener([](engine::Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_touch");
        auto* director = engine::Director::getInstance();
        director->replaceScene(engine::TransitionFade::create(1.0f, Arena::createScene()));
    });
    addChild(arena, 5, "arenaButton");

    auto* town = engine::ui::Button::create("btn_tab6.png", "btn_tab6.png");
    town->setAnchorPoint(engine::Vec2(1, 0));
    town->setPosition(engine::Vec2(visible.width, 0));
    town->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED)
            return;
        Sound::playSE("se_touch");
        unscheduleUpdate();
        engine::Director::getInstance()->getActionManager()->removeAllActions();
        UD::saveString("CurrentBGM", "");
        engine::Director::getInstance()->replaceScene(BootScene::createScene());
    });
    addChild(town, 5, "townTab");
}

void Main::setHeader()
{
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* header = engine::Sprite::create("header.png");
    if (!header)
        header = engine::Sprite::create();
    header->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    header->setPosition(visible.width / 2, visible.height);
    addChild(header, 10, "headerBG");
    header->setTag(HEADER_TAG);

    struct Currency {
        const char* name;
        const char* frame;
        float x;
    };
    const Currency currencies[] = {
        { "coin", "header_frame_coin.png", 0.2f },
        { "diamond", "header_frame_jewel.png", 0.5f },
        { "crystal", "header_frame_crystal.png", 0.8f },
    };
    engine::Size size = header->getContentSize();
    for (const auto& currency : currencies) {
        auto* frame = engine::Sprite::create(currency.frame);
        if (!frame)
            frame = engine::Sprite::create();
        frame->setPosition(visible.width * currency.x - (visible.width - size.width) / 2, size.height / 2);
        header->addChild(frame, 0, std::string(currency.name) + "BG");
        if (std::string(currency.name) == "coin")
            frame->setTag(COIN_FRAME_TAG);
        auto* amount = engine::Label::createWithTTF(std::to_string(userParameter(currency.name)), kFont, 24);
        if (!amount)
            continue;
        engine::Size frameSize = frame->getContentSize();
        amount->setPosition(frameSize.width / 2, frameSize.height / 2);
        frame->addChild(amount, 0, currency.name);
    }
}
