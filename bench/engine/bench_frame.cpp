// One Director frame over a scene of 2,000 nodes: 500 of them run actions, 100 have timers.
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Actions.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Each group is a parent and 99 children, so 20 groups make 2,000 nodes below the root layer.
// Indices divisible by 4 give 25 actions a group, 500 in all; those with remainder 1 by 20 give 5
// timers a group, 100 in all. The timers keep a reference to ticks, which must outlive them.
void buildScene(Scene* scene, long& ticks)
{
    Layer* root = Layer::create();
    scene->addChild(root);
    // 20 groups of 100, so the tree has some depth like a real screen.
    for (int group = 0; group < 20; ++group) {
        Node* parent = Node::create();
        root->addChild(parent, group % 3);
        for (int i = 0; i < 99; ++i) {
            int index = group * 100 + i;
            Node* node = Node::create();
            parent->addChild(node, i % 5, index);
            // The two moves cancel out, so nodes do not drift however many iterations run.
            if (index % 4 == 0)
                node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                                       MoveBy::create(0.5f, Vec2(-10, 0)))));
            if (index % 20 == 1)
                node->schedule([&ticks](float) { ++ticks; }, 0.1f, "tick");
        }
    }
}

void BM_Frame(benchmark::State& state)
{
    auto* director = Director::getInstance();
    director->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
    Scene* scene = Scene::create();
    long ticks = 0;
    buildScene(scene, ticks);
    director->runWithScene(scene);
    // One frame outside the timed loop, so that first-frame work is not measured.
    director->mainLoop(1.0f / 60);
    for (auto _ : state)
        director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(ticks);
    // Read before purge, while the scene's actions are still there to count.
    state.counters["actions"] = static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    director->purge();
}
BENCHMARK(BM_Frame);

} // namespace

BENCHMARK_MAIN();
