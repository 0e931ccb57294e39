/*
 * Shows a picture and a title, then moves on by itself to the title screen. createScene() wraps
 * the layer in a scene, init() places the nodes and schedules next(), and next() replaces the
 * scene through a fade.
 */
#include "DemoSplashLayer.h"

#include "DemoTitleLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

engine::Scene* DemoSplashLayer::createScene()
{
    auto* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

DemoSplashLayer* DemoSplashLayer::create()
{
    auto* layer = new DemoSplashLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool DemoSplashLayer::init()
{
    if (!Layer::init())
        return false;
    auto* director = engine::Director::getInstance();
    engine::Size size = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    // The origin is added because the visible area need not begin at (0, 0).
    engine::Vec2 centre(origin.x + size.width / 2, origin.y + size.height / 2);

    auto* splash = engine::Sprite::create("splash.png");
    splash->setPosition(centre);
    addChild(splash, 0, "splash");

    auto* title = engine::Label::createWithTTF("Brightmoor", "font/LOGOG_UG.TTF", 48);
    title->setPosition(centre.x, origin.y + size.height * 0.25f);
    addChild(title, 1, "title");

    // Runs next() a single time, 1 second on; the fade then takes another 0.5 seconds.
    scheduleOnce(schedule_selector(DemoSplashLayer::next), SHOW_SECONDS);
    return true;
}

void DemoSplashLayer::next(float)
{
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(FADE_SECONDS, DemoTitleLayer::createScene()));
}
