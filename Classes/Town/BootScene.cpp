#include "Town/BootScene.h"

#include "StandInScreen.h"
#include "home/Main.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

engine::Scene* BootScene::createScene()
{
    auto* scene = engine::Scene::create();
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

BootScene* BootScene::create()
{
    auto* layer = new BootScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BootScene::init()
{
    if (!Layer::init())
        return false;
    StandInScreen::build(this, "そよかぜ島", [] { engine::Director::getInstance()->replaceScene(Main::createScene()); });
    return true;
}
