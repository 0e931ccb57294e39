#include "gacha_shop/Gacha.h"

#include "StandInScreen.h"
#include "home/Main.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

#include <string>

engine::Scene* Gacha::createScene(int type)
{
    auto* scene = engine::Scene::create();
    if (auto* layer = create(type))
        scene->addChild(layer);
    return scene;
}

Gacha* Gacha::create(int type)
{
    auto* layer = new Gacha();
    if (!layer->init(type)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Gacha::init(int type)
{
    if (!Layer::init())
        return false;
    mType = type;
    StandInScreen::build(this, "ガチャ " + std::to_string(type), [] {
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, Main::createScene()));
    });
    return true;
}
