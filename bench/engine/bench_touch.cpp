// One touch (began, moved, ended) through 200 scene-graph listeners spread over a scene tree.
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void BM_TouchThrough200Listeners(benchmark::State& state)
{
    EventDispatcher dispatcher;
    Scene* scene = Scene::create();
    scene->retain();
    int heard = 0;
    // 20 layers of 10 nodes with mixed z, each with a listener; only the bottom-most claims,
    // so every began walks all 200.
    for (int layerIndex = 0; layerIndex < 20; ++layerIndex) {
        Node* layer = Node::create();
        scene->addChild(layer, layerIndex % 3);
        for (int i = 0; i < 10; ++i) {
            Node* node = Node::create();
            layer->addChild(node, (i % 4) - 1);
            auto* listener = EventListenerTouchOneByOne::create();
            const bool claims = layerIndex == 0 && i == 0;
            listener->onTouchBegan = [&heard, claims](Touch*, Event*) {
                ++heard;
                return claims;
            };
            listener->onTouchMoved = [&heard](Touch*, Event*) { ++heard; };
            listener->onTouchEnded = [&heard](Touch*, Event*) { ++heard; };
            dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
        }
    }
    AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        dispatcher.dispatchTouch(Touch::Phase::BEGAN, 1, Vec2(10, 10), scene);
        dispatcher.dispatchTouch(Touch::Phase::MOVED, 1, Vec2(12, 12), scene);
        dispatcher.dispatchTouch(Touch::Phase::ENDED, 1, Vec2(12, 12), scene);
        AutoreleasePool::getInstance().clear();
    }
    benchmark::DoNotOptimize(heard);
    dispatcher.removeAllEventListeners();
    scene->release();
}
BENCHMARK(BM_TouchThrough200Listeners);

} // namespace

BENCHMARK_MAIN();
