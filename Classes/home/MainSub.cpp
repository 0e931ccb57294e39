#include "home/MainSub.h"

#include "Common.h"
#include "Sound.h"
#include "battle/BattleTableColumns.h"
#include "character/BuildupLayer.h"
#include "character/FormationLayer.h"
#include "character/StatusLayer.h"
#include "gacha_shop/ShopLayer.h"
#include "home/HelpLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <functional>

engine::Scene* MainSub::createScene(const std::string& kind)
{
    auto* scene = engine::Scene::create();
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
    Common* common = Common::getInstance();
    const char* table = common->mStageType == 1 ? "stage_master" : common->mStageType == 2 ? "spstage_master" : "";
    if (!*table)
        return;
    Common::Table stages = common->getCSV(table);
    for (int row = 0; row < static_cast<int>(stages.size()); ++row) {
        if (common->cellInt(stages, row, StageMaster::Id) != common->mStageID)
            continue;
        const std::string picture = "bg/bg_" + Common::cell(stages, row, StageMaster::Background) + ".png";
        engine::Sprite* bg = engine::Sprite::create(picture);
        if (!bg) {
            engine::log("MainSub: no background %s", picture.c_str());
            return;
        }
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        bg->setPosition(visible.width * 0.5f, visible.height * 0.5f);
        addChild(bg, 0, "background");
        return;
    }
}

void MainSub::setLayer(const std::string& kind)
{
    const std::pair<const char*, std::function<engine::Node*()>> screens[] = {
        {"buildup", [] { return BuildupLayer::create(); }},
        {"formation", [] { return FormationLayer::create(); }},
        {"help", [] { return HelpLayer::create(2); }},
        {"status", [this]() -> engine::Node* {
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
        return;
    }
    engine::log("MainSub: no screen for \"%s\"", kind.c_str());
}

void MainSub::openStatus()
{
    if (auto* sheet = StatusLayer::create())
        addChild(sheet);
}
