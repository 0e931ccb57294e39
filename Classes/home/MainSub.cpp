/*
 * Hosts one screen chosen by a word. createScene wraps the layer in a scene, and init starts the
 * music, draws the background and then has setLayer build the screen. The screen is added without
 * a z-order of its own, so the background must go in first to stay behind it.
 */
#include "home/MainSub.h"

#include "Common.h"
#include "Sound.h"
#include "battle/BattleTableColumns.h"
#include "character/BuildupLayer.h"
#include "character/FormationLayer.h"
#include "character/StatusLayer.h"
#include "gacha_shop/ShopLayer.h"
#include "home/HelpLayer.h"
#include "home/ScreenFrame.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <functional>

engine::Scene* MainSub::createScene(const std::string& kind)
{
    auto* scene = engine::Scene::create();
    // The back button of HelpLayer looks for this name to know that it must return to the home
    // scene.
    scene->setName("MainSub");
    if (auto* layer = create(kind))
        scene->addChild(layer);
    return scene;
}

MainSub* MainSub::create(const std::string& kind)
{
    auto* layer = new MainSub();
    if (!layer->init(kind)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MainSub::~MainSub() = default;

bool MainSub::init(const std::string& kind)
{
    if (!Layer::init())
        return false;
    Sound::playBGM("bgm_back");
    setBG();
    setLayer(kind);
    return true;
}

void MainSub::setBG()
{
    // A missing picture leaves the screen without a background rather than with an empty one.
    const std::string picture = ScreenFrame::stageBackground();
    // An empty path is not tried at all, and a failed create gives null; both end in the log
    // below.
    engine::Sprite* bg = picture.empty() ? nullptr : engine::Sprite::create(picture);
    if (!bg) {
        engine::log("MainSub: no background %s", picture.c_str());
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(bg, 0, "background");
}

void MainSub::setLayer(const std::string& kind)
{
    // Each word is paired with a function, not a finished screen, so only the chosen screen is
    // built.
    const std::pair<const char*, std::function<engine::Node*()>> screens[] = {
        {"buildup", [] { return BuildupLayer::create(); }},
        {"formation", [] { return FormationLayer::create(); }},
        {"help", [] { return HelpLayer::create(2); }},
        {"status", [this]() -> engine::Node* {
             // openStatus adds the sheet itself; the null returned after it keeps the loop from
             // adding anything more.
             openStatus();
             return nullptr;
         }},
        {"shopJewel", [] { return ShopLayer::create(1); }},
        {"shopGold", [] { return ShopLayer::create(2); }},
    };
    for (const auto& [word, make] : screens) {
        if (kind != word)
            continue;
        if (engine::Node* screen = make())
            addChild(screen);
        // Returns even when the screen could not be made, so the log below reports only unknown
        // words.
        return;
    }
    engine::log("MainSub: no screen for \"%s\"", kind.c_str());
}

void MainSub::openStatus()
{
    if (auto* sheet = StatusLayer::create())
        addChild(sheet);
}
