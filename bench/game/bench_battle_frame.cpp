// The battle's busiest frame: a party of four against a wave of four on the sample set, with
// "EffectMode" "1", in the frame where all four members' attacks resolve (skill tables read,
// hits, floating numbers, bars set off, runs back) and in the off-screen draw of the frame
// after it (effect players, numbers, bars on screen), each reported against the 16.7 ms frame,
// and the draw beside that of the same screen with nothing playing.
#include "../SameRunRatios.h"
#include "../SampleFolder.h"

#include "Common.h"
#include "UD.h"
#include "WXSqlite.h"
#include "battle/Fight.h"
#include "battle/board/Board.h"

#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;

// The draws of the opening: a board where nothing chains, the members' gauges, then a wave of
// four (as the enemy line-up draws it from the first stage's table); a fixed sequence after.
void scriptOpening()
{
    auto draws = std::make_shared<std::deque<uint32_t>>();
    for (const HexCell& cell : boardCells())
        draws->push_back(static_cast<uint32_t>(((cell.col % 2) * 2 + (cell.row % 2)) * 100));
    for (int i = 0; i < 4; ++i)
        draws->push_back(0);
    for (uint32_t draw : { 3u, 59u, 29u, 0u, 30u, 0u, 45u, static_cast<uint32_t>(-10), 90u })
        draws->push_back(draw);
    auto next = std::make_shared<uint32_t>(12345u);
    engine::setRandomSource([draws, next] {
        if (!draws->empty()) {
            const uint32_t draw = draws->front();
            draws->pop_front();
            return draw;
        }
        *next = *next * 1103515245u + 12345u;
        return *next >> 8;
    });
}

// A stage battle whose first wave of four has started, in a writable directory of its own.
struct Battle {
    Battle()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-battle-XXXXXX";
        dir = ::mkdtemp(pattern.data());
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir + "/");
        files->setPackageRoot((SampleFolder::buildDir() / "package" / "assets").string() + "/");
        engine::UserDefault::getInstance()->reload();
        std::filesystem::create_directory_symlink(SampleFolder::buildDir() / "sample" / "tree", dir + "/resource");
        files->setSearchPaths({ "ui", dir + "/resource/ui" });
        UD::saveString("EffectMode", "1");
        UD::saveInt("TutorialID", 1);
        auto* db = WXSqlite::getInstance();
        for (int chara = 1; chara <= 4; ++chara)
            db->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                std::to_string(chara) + ", 5, " + std::to_string(chara) + ", " + (chara == 1 ? "1" : "0"));

        auto* director = engine::Director::getInstance();
        director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        scriptOpening();
        scene = Fight::createScene(Fight::MODE_STAGE);
        scene->retain();
        director->runWithScene(scene);
        for (auto* child : scene->getChildren())
            if (auto* layer = dynamic_cast<Fight*>(child))
                fight = layer;
        for (int frame = 0; frame < 600 && !waveStarted(); ++frame)
            director->mainLoop(kFrame);
        ready = waveStarted() && fight->mEnemyCharaStatuses.size() == 4;
        // The turn engine stays out of the measured frames: no enemy phase, no auto play.
        fight->unschedule(schedule_selector(Fight::update));
    }
    ~Battle()
    {
        scene->release();
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    bool waveStarted() const
    {
        return fight->isScheduled(schedule_selector(Fight::update)) && !fight->getChildByName("stageNameModal")
            && !fight->getChildByName("waveBox");
    }
    // Everyone at full strength, and the four attacks queued for the next frame.
    void prepareAttacks()
    {
        for (auto& [index, stats] : fight->mEnemyCharaBattleStatuses)
            stats["currentHP"] = stats["maxHP"] = 1.0e6f;
        auto* common = Common::getInstance();
        for (int slot = 0; slot < 4; ++slot) {
            common->mUserCharaSkillIndex[slot] = 0;
            fight->mUserCharaBusyFlags[slot] = true;
            auto* body = dynamic_cast<ss::Player*>(fight->getChildByTag(slot));
            fight->runAction(engine::CallFunc::create([this, body] { fight->ssCallbackAttackEnd(body, 4); }));
        }
    }
    // Runs until the effects, numbers, bars and runs of the last attacks are over.
    void settle()
    {
        for (int frame = 0; frame < 90; ++frame)
            engine::Director::getInstance()->mainLoop(kFrame);
    }

    std::string dir;
    engine::Scene* scene = nullptr;
    Fight* fight = nullptr;
    bool ready = false;
};

Battle& battle()
{
    static Battle made;
    return made;
}

// The battle, or null with the benchmark marked when its wave of four never came.
Battle* readyBattle(benchmark::State& state)
{
    Battle& b = battle();
    if (!b.ready)
        state.SkipWithError("no wave of four came");
    return b.ready ? &b : nullptr;
}

void BM_BattleFrameMainLoop(benchmark::State& state)
{
    Battle* ready = readyBattle(state);
    if (!ready)
        return;
    Battle& b = *ready;
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        b.prepareAttacks();
        state.ResumeTiming();
        director->mainLoop(kFrame);
        state.PauseTiming();
        b.settle();
        state.ResumeTiming();
    }
    state.counters["enemies"] = static_cast<double>(b.fight->mEnemyCharaStatuses.size());
}
BENCHMARK(BM_BattleFrameMainLoop)->Unit(benchmark::kMillisecond);

void BM_BattleFrameDraw(benchmark::State& state)
{
    Battle* ready = readyBattle(state);
    if (!ready)
        return;
    Battle& b = *ready;
    auto* director = engine::Director::getInstance();
    engine::render::SoftwareRenderer renderer;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.prepareAttacks();
        director->mainLoop(kFrame);
        director->mainLoop(kFrame);
        nodes = static_cast<int>(b.fight->getChildrenCount());
        state.ResumeTiming();
        renderer.drawScene(b.scene);
        state.PauseTiming();
        b.settle();
        state.ResumeTiming();
    }
    state.counters["layerChildren"] = nodes;
}
BENCHMARK(BM_BattleFrameDraw)->Unit(benchmark::kMillisecond);

// The same screen between moves, nothing playing: what the attacks add to the draw.
void BM_BattleFrameDrawQuiet(benchmark::State& state)
{
    Battle* ready = readyBattle(state);
    if (!ready)
        return;
    engine::render::SoftwareRenderer renderer;
    for (auto _ : state)
        renderer.drawScene(ready->scene);
}
BENCHMARK(BM_BattleFrameDrawQuiet)->Unit(benchmark::kMillisecond);

// The quiet screen with SDL drawing the clear, the colour rectangles and the board's clip, as
// before they went straight onto the picture: what the direct paths save.
void BM_BattleFrameDrawQuietSdlOnly(benchmark::State& state)
{
    Battle* ready = readyBattle(state);
    if (!ready)
        return;
    engine::render::SoftwareRenderer renderer;
    renderer.setDirectPaths(false);
    for (auto _ : state)
        renderer.drawScene(ready->scene);
    // The two ways give the same picture; the third direct draw lays the clipped pictures from
    // their kept samples.
    engine::render::SoftwareRenderer direct;
    for (int i = 0; i < 3; ++i)
        direct.drawScene(ready->scene);
    const int words = renderer.getPitch() / 4 * renderer.getHeight();
    int differing = 0;
    for (int i = 0; i < words; ++i)
        differing += renderer.getPixels()[i] != direct.getPixels()[i] ? 1 : 0;
    state.counters["differingPixels"] = differing;
}
BENCHMARK(BM_BattleFrameDrawQuietSdlOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return SameRunRatios::runAll(argc, argv, 3, [](const SameRunRatios& ratios) {
        const double frame = 1.0 / 60;
        const double loop = ratios.getSeconds("BM_BattleFrameMainLoop");
        const double draw = ratios.getSeconds("BM_BattleFrameDraw");
        std::printf("battle frame of four attacks: mainLoop %.3f ms (%.1f %% of the frame), draw %.3f ms (%.1f %%), "
                    "goal far inside 16.7 ms\n",
            loop * 1e3, loop / frame * 100, draw * 1e3, draw / frame * 100);
        ratios.printRatio("draw of the four attacks' frame over the quiet screen's", "BM_BattleFrameDraw",
            "BM_BattleFrameDrawQuiet", "none (what the effects, numbers and bars add)");
        ratios.printRatio("quiet screen's draw without the direct paths over with them",
            "BM_BattleFrameDrawQuietSdlOnly", "BM_BattleFrameDrawQuiet", "none (what the direct paths save)");
        const double quiet = ratios.getSeconds("BM_BattleFrameDrawQuiet");
        std::printf("battle screen draw: quiet %.3f ms (%.3f frame), four attacks %.3f ms (%.3f frame), goal <= 4 ms "
                    "(<= 0.25 frame) each\n",
            quiet * 1e3, quiet / frame, draw * 1e3, draw / frame);
    });
}
