#include "arena/Arena.h"

#include "Common.h"
#include "Popup.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

engine::Scene* Arena::createScene()
{
    auto* scene = engine::Scene::create();
    scene->setName("Arena");
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

Arena* Arena::create()
{
    auto* layer = new Arena();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Arena::init()
{
    if (!Layer::init())
        return false;
    // An auto battle may have left the engine at five times its speed.
    Common::getInstance()->stopFever();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* bg = engine::Sprite::create("bg/bg_8.png");
    bg->setPosition(visible.width / 2, visible.height / 2);
    addChild(bg, 0, "bg");
    auto* title = Popup::makeLabel("アリーナ", 40);
    title->setPosition(visible.width / 2, visible.height * 0.8f);
    addChild(title, 1, "title");
    return true;
}
