// Every screen and popup that the screen smoke test makes, each over the sample set in a running
// game and drawn off-screen as the window draws it ten frames after it opened (by a renderer that
// drew those frames); the slowest three with their draw times, and last the slowest as a share of
// the 16.7 ms frame. --benchmark_filter picks screens by factory ("MixLayer::create").
//
// The game runs once per process under the test harness (the dev server, the host), so one
// harness test launches it and registers a benchmark per screen.
#include "../SameRunRatios.h"
#include "../SampleFolder.h"

// The smoke test's own table of screens, so the two cannot drift apart; its tests are not run.
#include "game/core/ScreenSmokeTest.cpp"

#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

int gArgc = 0;
char** gArgv = nullptr;
// The summary, printed once the harness has said its last.
std::string gSummary;

class ScreenDraws : public StartupScenario {
protected:
    void seed(const std::string& dir) override { installSampleSet(dir); }

    // Opens the screen as the smoke test does; the node stays alive while it runs.
    engine::RefPtr<engine::Node> open(const Screen& screen)
    {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        advance(0.1);
        engine::RefPtr<engine::Node> node(screen.make());
        if (!node)
            return node;
        if (auto* scene = dynamic_cast<engine::Scene*>(node.get())) {
            engine::Director::getInstance()->replaceScene(scene);
            frames(1);
        } else if (runningScene()) {
            runningScene()->addChild(node.get());
        }
        frames(10);
        return node;
    }
};

TEST_F(ScreenDraws, EveryScreenOfTheSmokeTest)
{
    for (const Screen& screen : screens()) {
        benchmark::RegisterBenchmark(screen.factory.c_str(),
            [this, &screen](benchmark::State& state) {
                engine::RefPtr<engine::Node> node = open(screen);
                if (!node || !runningScene()) {
                    state.SkipWithError("the screen did not open");
                    return;
                }
                // The window has drawn the ten frames the screen has stood: its renderer has made
                // the pictures, the labels and the samples of what stands still inside clips.
                engine::render::SoftwareRenderer renderer;
                for (int frame = 0; frame < 10; ++frame)
                    renderer.drawScene(runningScene());
                for (auto _ : state)
                    renderer.drawScene(runningScene());
            })
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    }
    SameRunRatios::runAll(gArgc, gArgv, 3, [](const SameRunRatios& ratios) {
        std::vector<std::pair<double, std::string>> draws;
        for (const Screen& screen : screens())
            if (double seconds = ratios.getSeconds(screen.factory); seconds > 0)
                draws.emplace_back(seconds, screen.factory);
        std::sort(draws.rbegin(), draws.rend());
        char line[512];
        std::snprintf(line, sizeof line, "screens drawn: %zu of %zu\n", draws.size(), screens().size());
        gSummary = line;
        for (std::size_t i = 0; i < std::min<std::size_t>(3, draws.size()); ++i) {
            std::snprintf(
                line, sizeof line, "slowest %zu: %s %.3f ms\n", i + 1, draws[i].second.c_str(), draws[i].first * 1e3);
            gSummary += line;
        }
        if (draws.empty()) {
            gSummary += "slowest screen: none drawn in this run\n";
            return;
        }
        std::snprintf(line, sizeof line, "slowest screen: %s %.3f ms, %.3f of the 16.7 ms frame, goal <= 4 ms each\n",
            draws[0].second.c_str(), draws[0].first * 1e3, draws[0].first * 60);
        gSummary += line;
    });
}

} // namespace

int main(int argc, char** argv)
{
    // As the tests have it from ctest: the build found beside this program and the source tree
    // it was built from (the dev server), unless given; never the working folder.
    const std::filesystem::path build = SampleFolder::buildDir();
    setenv("BRIGHTMOOR_PACKAGE_DIR", (build / "package").c_str(), 0);
    setenv("BRIGHTMOOR_SOURCE_DIR", SampleFolder::sourceDir().c_str(), 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gArgc = argc;
    gArgv = argv;
    int none = 1;
    ::testing::InitGoogleTest(&none, argv);
    ::testing::GTEST_FLAG(filter) = "ScreenDraws.*";
    int failed = RUN_ALL_TESTS();
    std::fputs(gSummary.c_str(), stdout);
    return failed;
}
