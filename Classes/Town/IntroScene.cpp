/*
 * Puts up the town's splash and uses the time it is shown to fill the sprite frame and animation
 * caches. init sets the search path and the picture; once the transition has ended, the change of
 * scene is scheduled, the frames are loaded and each animation row goes through loadAnimation.
 * changeScene then replaces this scene with the town.
 */
#include "Town/IntroScene.h"

#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/VisibleUtils.h"
#include "Town/TownScene.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>
#include <vector>

engine::Scene* IntroScene::createScene()
{
    auto* scene = engine::Scene::create();
    if (auto* layer = create())
        scene->addChild(layer);
    return scene;
}

IntroScene* IntroScene::create()
{
    auto* layer = new IntroScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

IntroScene::~IntroScene() = default;

bool IntroScene::init()
{
    if (!Layer::init())
        return false;
    auto* files = engine::FileUtils::getInstance();
    // Has to come before the splash is created: that picture, and later pack1.plist, are named
    // without a folder and found through this path.
    files->setSearchPaths({ files->getWritablePath() + "resource/" + "town/res" });
    auto* splash = engine::Sprite::create("town_splash.png");
    splash->setPosition(kesh::VisibleUtils::getPositionCenter());
    addChild(splash);
    return true;
}

// The hand-over is timed before the loading, so the loading counts into the second.
void IntroScene::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    scheduleOnce(schedule_selector(IntroScene::changeScene), 1.0f);
    // loadAnimation looks its frames up by name in this cache, so the sheet goes in first.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pack1.plist");
    auto* data = kesh::GameData::getInstance();
    // Without the data no animation is cached, but the hand-over is already scheduled and still
    // takes place.
    if (!data)
        return;
    for (const auto& row : data->getAnimations())
        loadAnimation(row.asValueMap());
}

void IntroScene::changeScene(float)
{
    engine::Director::getInstance()->replaceScene(TownScene::createScene());
}

// Frame k is the picture "chara<id>_<k>.png" and its time is the row's column named k, for k from
// 1 to 7. A frame that is missing or has no positive time is left out and the rest close up.
void IntroScene::loadAnimation(const engine::ValueMap& row)
{
    int id = kesh::Row::getInt(row, "id");
    char name[64];
    std::snprintf(name, sizeof name, "animation%d", id);
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    for (int k = 1; k <= 7; ++k) {
        char frameName[64];
        std::snprintf(frameName, sizeof frameName, "chara%d_%d.png", id, k);
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameName);
        if (!frame)
            continue;
        float seconds = kesh::Row::getFloat(row, std::to_string(k));
        if (seconds <= 0)
            continue;
        // In double from the single-precision value: 0.7 gives 6 steps, not 7.
        int steps = static_cast<int>(static_cast<double>(seconds) / 0.1);
        // The animation has a single delay of 0.1 s for all its frames, so a longer hold is made
        // of repeated copies. 0.5 s gives 5 copies, 0.25 s is cut down to 2, and anything below
        // 0.1 s gives none, so that frame is not seen.
        for (int i = 0; i < steps; ++i) {
            auto* copy = engine::SpriteFrame::createWithTexture(frame->getTexture(), frame->getRect(),
                frame->isRotated(), frame->getOffset(), frame->getOriginalSize());
            // The name is not among the values passed to createWithTexture, so it is carried over
            // separately.
            copy->setName(frame->getName());
            frames.push_back(copy);
        }
    }
    // A row without a usable frame still gets here, with an empty list.
    engine::AnimationCache::getInstance()->addAnimation(engine::Animation::create(frames, 0.1f, 1), name);
}
