// One touch (began, moved, ended) through 200 scene-graph listeners spread over a scene tree,
// next to the same calls on an ordered vector of handlers.
#include "../SameRunRatios.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

void BM_TouchThrough200Listeners(benchmark::State& state)
{
    EventDispatcher dispatcher;
    Scene* scene = Scene::create();
    // The scene needs a reference of its own, because the autorelease pool is cleared before and
    // during the timed loop.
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
            // The first node of the first layer has z -1 in a layer of z 0; the other nodes' z
            // runs from -1 to 2 and the layers' from 0 to 2.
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
    // Drops the references left from building the tree, so the first timed iteration does not pay
    // for them.
    AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        dispatcher.dispatchTouch(Touch::Phase::BEGAN, 1, Vec2(10, 10), scene);
        dispatcher.dispatchTouch(Touch::Phase::MOVED, 1, Vec2(12, 12), scene);
        dispatcher.dispatchTouch(Touch::Phase::ENDED, 1, Vec2(12, 12), scene);
        // Cleared in each iteration, so that objects autoreleased during a touch cannot pile up,
        // and their release counts towards its time.
        AutoreleasePool::getInstance().clear();
    }
    benchmark::DoNotOptimize(heard);
    // Done while the nodes the listeners were registered with, and the heard counter their
    // handlers refer to, still exist.
    dispatcher.removeAllEventListeners();
    scene->release();
}
BENCHMARK(BM_TouchThrough200Listeners);

// The floor: 200 began handlers in a vector, the claimer's moved and ended.
void BM_OrderedVectorOfHandlers(benchmark::State& state)
{
    int heard = 0;
    struct Handlers {
        std::function<bool(Touch*, Event*)> began;
        std::function<void(Touch*, Event*)> moved, ended;
    };
    std::vector<Handlers> handlers(200);
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        // The last handler claims, so the loop below calls all 200 began handlers, as in the
        // dispatcher's case. One iteration adds 200 + 1 + 1 = 202 to heard.
        const bool claims = i + 1 == handlers.size();
        handlers[i].began = [&heard, claims](Touch*, Event*) {
            ++heard;
            return claims;
        };
        handlers[i].moved = [&heard](Touch*, Event*) { ++heard; };
        handlers[i].ended = [&heard](Touch*, Event*) { ++heard; };
    }
    Touch* touch = Touch::create(1, Vec2(10, 10));
    touch->retain();
    Event event(Event::Type::TOUCH);
    for (auto _ : state) {
        // Built anew for each touch, so its allocation is part of the measured floor. The pointers
        // stay valid because handlers is not resized after it is filled.
        std::vector<const Handlers*> claimers;
        for (const Handlers& handler : handlers)
            if (handler.began(touch, &event))
                claimers.push_back(&handler);
        touch->moveTo(Vec2(12, 12));
        for (const Handlers* claimer : claimers)
            claimer->moved(touch, &event);
        for (const Handlers* claimer : claimers)
            claimer->ended(touch, &event);
    }
    benchmark::DoNotOptimize(heard);
    touch->release();
}
BENCHMARK(BM_OrderedVectorOfHandlers);

} // namespace

// Runs each benchmark three times by default and reports medians. getSeconds returns seconds,
// hence the 1e6: 0.000015 prints as 15.0 us. A benchmark left out by a command-line filter gives
// 0.0 us in the first line, while printRatio says that it was not measured.
int main(int argc, char** argv)
{
    return SameRunRatios::runAll(argc, argv, 3, [](const SameRunRatios& ratios) {
        std::printf("one touch through 200 listeners: %.1f us, goal <= 20 us\n",
            ratios.getSeconds("BM_TouchThrough200Listeners") * 1e6);
        ratios.printRatio("touch over an ordered vector of handlers", "BM_TouchThrough200Listeners",
            "BM_OrderedVectorOfHandlers", "none (the floor)");
    });
}
