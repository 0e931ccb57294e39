/*
 * Shows a picture, waits, then replaces the running scene. createScene calls create, create calls
 * init, and init queues the delay and the scene change as one action on the layer.
 */
#include "Splash.h"

#include "ResManage.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/ActionInstant.h"
#include "engine/time/ActionInterval.h"

engine::Scene* Splash::createScene()
{
    auto* scene = engine::Scene::create();
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

Splash* Splash::create()
{
    // Not yet autoreleased, so a failed init has to delete the layer by hand.
    auto* layer = new Splash();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Splash::init()
{
    if (!Layer::init())
        return false;
    setBG();
    // The next scene is built inside the callback, so that work starts only once SHOW_SECONDS have
    // passed.
    runAction(engine::Sequence::create(engine::DelayTime::create(SHOW_SECONDS), engine::CallFunc::create([] {
        engine::Director::getInstance()->replaceScene(
            engine::TransitionFade::create(FADE_SECONDS, ResManage::createScene()));
    })));
    return true;
}

// A missing picture is no failure: init still succeeds and the timed change still happens.
void Splash::setBG()
{
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // On a first run, before any download, only the app package has this picture.
    auto* splash = engine::Sprite::create("splash.png");
    if (!splash)
        return;
    splash->setPosition(visible.width / 2, visible.height / 2);
    addChild(splash, 0, "splash");
}
