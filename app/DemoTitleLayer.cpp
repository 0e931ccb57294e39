/*
 * Shows a caption centred in the visible area on a plain coloured layer, and ends the director's
 * run two seconds later. createScene wraps the layer in a scene, and init does the set-up and
 * starts the one-shot timer that calls finish.
 */
#include "DemoTitleLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

engine::Scene* DemoTitleLayer::createScene()
{
    auto* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

DemoTitleLayer* DemoTitleLayer::create()
{
    auto* layer = new DemoTitleLayer();
    // A layer whose init fails has not reached the autorelease pool yet, so it is deleted
    // directly.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool DemoTitleLayer::init()
{
    if (!initWithColor(engine::Color4B(24, 40, 72, 255)))
        return false;
    auto* director = engine::Director::getInstance();
    engine::Size size = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();

    auto* caption = engine::Label::createWithTTF("ブライトムーアへようこそ", "font/LOGOG_UG.TTF", 32);
    caption->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    addChild(caption, 0, "caption");

    scheduleOnce(schedule_selector(DemoTitleLayer::finish), SHOW_SECONDS);
    return true;
}

void DemoTitleLayer::finish(float)
{
    engine::Director::getInstance()->end();
}
