// The largest town the data allow: all 107 buildings at their top level, every cat on the
// map and 31 mission cats with their marks. One depth sort, one off-screen frame zoomed out
// to 0.3, and the first load of every town property list.
#include "Town/CharacterSprite.h"
#include "Town/Common/GameData.h"
#include "Town/Common/Row.h"
#include "Town/Common/UserData.h"
#include "Town/MapLayer.h"
#include "Town/TouchScrollView.h"
#include "Town/TownScene.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <benchmark/benchmark.h>

#include "../SameRunRatios.h"
#include "../SampleFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A writable directory with the sample town linked in, the databases and the town's path.
struct Town {
    Town()
    {
        WXSqlite::getInstance();
        engine::FileUtils::getInstance()->setSearchPaths({ folder.dir + "/resource/town/res" });
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pack1.plist");
    }

    SampleFolder folder { "town", { "town" } };
};

Town& town()
{
    static Town made;
    return made;
}

void BM_TownFirstLoad(benchmark::State& state)
{
    town();
    for (auto _ : state)
        benchmark::DoNotOptimize(kesh::GameData::getInstance());
    state.counters["buildings"] = static_cast<double>(kesh::GameData::getInstance()->getBuildings().size());
}
// Only the first call reads the files.
BENCHMARK(BM_TownFirstLoad)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// Every building at its last level, every cat drawn in, 31 mission cats with their marks.
TownScene* largestTown(engine::Scene* scene)
{
    auto* data = kesh::GameData::getInstance();
    auto* save = kesh::UserData::getInstance();
    for (const auto& row : data->getBuildings()) {
        int id = kesh::Row::getInt(row.asValueMap(), "id");
        save->setBoughtBuilding(id);
        save->setLevelForBuilding(id, static_cast<int>(data->getBuilding(id).size()));
    }
    save->setHelpShowed("1");
    engine::setRandomSource([] { return 0u; }); // every visiting cat comes
    auto* layer = TownScene::create();
    engine::resetRandomSource();
    scene->addChild(layer);
    auto* objects = layer->getMapLayer()->getObjectLayer();
    for (const auto& value : data->getMissions()) {
        const auto& row = value.asValueMap();
        int cid = kesh::Row::getInt(row, "character_id");
        if (objects->getChildByTag(MapLayer::MISSION_TAG + cid))
            continue;
        auto* cat = CharacterSprite::createWithCid(cid, kesh::Row::getInt(row, "id"));
        cat->setPosition(kesh::Row::getFloat(row, "c_x"), kesh::Row::getFloat(row, "c_y"));
        objects->addChild(cat, 0, MapLayer::MISSION_TAG + cid);
        auto* mark = engine::Sprite::create("icon_story.png");
        mark->setPosition(cat->getPosition());
        objects->addChild(mark, 0, MapLayer::MARK_TAG + cid);
    }
    layer->getScrollView()->setZoomScale(0.3f);
    return layer;
}

void BM_TownSortAndFrame(benchmark::State& state)
{
    town();
    engine::Director::getInstance()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    auto* scene = engine::Scene::create();
    scene->retain();
    auto* layer = largestTown(scene);
    auto* map = layer->getMapLayer();
    engine::render::SoftwareRenderer renderer;
    renderer.drawScene(scene);
    for (auto _ : state) {
        map->updateZOrder(0.02f);
        renderer.drawScene(scene);
    }
    state.counters["objects"] = static_cast<double>(map->getObjectLayer()->getChildrenCount());
    scene->release();
}
BENCHMARK(BM_TownSortAndFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return SameRunRatios::runAll(argc, argv, 3, [](const SameRunRatios& ratios) {
        const double frame = ratios.getSeconds("BM_TownSortAndFrame");
        std::printf("largest town frame (sort and draw): %.3f ms, %.3f of the 16.7 ms frame, goal <= 4 ms\n",
            frame * 1e3, frame * 60);
    });
}
