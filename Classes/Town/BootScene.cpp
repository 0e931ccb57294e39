/*
 * Shows one centred splash picture and moves on by itself. createScene wraps the layer in a scene,
 * the end of the enter transition starts a one-second timer, and the timer replaces the scene with
 * the intro.
 */
#include "Town/BootScene.h"

#include "Town/Common/VisibleUtils.h"
#include "Town/IntroScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

engine::Scene* BootScene::createScene()
{
    auto* scene = engine::Scene::create();
    // If the layer can't be made, the caller still gets a scene, but an empty one that has no
    // timer to leave it.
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

BootScene::~BootScene() = default;

// The main game's search paths still hold here, so this is the main game's copy.
bool BootScene::init()
{
    if (!Layer::init())
        return false;
    auto* splash = engine::Sprite::create("town_splash.png");
    splash->setPosition(kesh::VisibleUtils::getPositionCenter());
    addChild(splash);
    return true;
}

void BootScene::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    // Started here and not in init, so the second counts from the end of the transition and a slow
    // one does not eat into the splash time.
    scheduleOnce(schedule_selector(BootScene::changeScene), 1.0f);
}

void BootScene::changeScene(float)
{
    engine::Director::getInstance()->replaceScene(IntroScene::createScene());
}
