// The skill synthesis grid rebuilt once, as every tap on it does, with 200 owned characters of
// the sample set's kinds, a fifth of them evolved, and a base chosen so the dimming runs on
// every cell. Beside it, what a cell's evolution map costs when each cell asks
// Common::getCharaEvolution (two database reads and "chara_master" parsed again) against the
// same maps from one parsed table and one query of the counts, as the grid builds them; and
// the two parts of the first, to tell which one costs. The figure is the pause after a tap on
// a cell: well under 100 ms.
#include "Common.h"
#include "UD.h"
#include "WXSqlite.h"
#include "character/SynthesisLayer.h"

#include "engine/base/Ref.h"

#include <benchmark/benchmark.h>

#include "../OwnedCharacters.h"
#include "../SampleFolder.h"

#include <string>
#include <vector>

namespace {

constexpr int kOwned = 200;

struct Collection {
    Collection()
    {
        engine::FileUtils::getInstance()->setSearchPaths({ folder.dir + "/resource/ui" });
        addOwnedCharacters(kOwned, 4);
        UD::saveInt("SortAttribute", 0);
        UD::saveInt("SortID", 0);
    }

    SampleFolder folder { "synthesis", { "csv", "ui" } };
};

Collection& collection()
{
    static Collection instance;
    return instance;
}

void BM_SynthesisGridRebuild(benchmark::State& state)
{
    collection();
    SynthesisLayer* screen = SynthesisLayer::create(1);
    screen->retain();
    for (auto _ : state) {
        screen->setSynthesisListView();
        // The old list goes with the frame's pool, as it would after the tap.
        engine::AutoreleasePool::getInstance().clear();
    }
    screen->release();
    engine::AutoreleasePool::getInstance().clear();
    state.counters["cells"] = kOwned;
}

// The evolution maps of one grid, one Common::getCharaEvolution per cell.
void BM_EvolutionMapsRead(benchmark::State& state)
{
    collection();
    Common* common = Common::getInstance();
    for (auto _ : state)
        for (int id = 1; id <= kOwned; ++id)
            benchmark::DoNotOptimize(common->getCharaEvolution(id));
}

// The same maps from one parsed "chara_master", counts and kinds known.
void BM_EvolutionMapsFromParsedMaster(benchmark::State& state)
{
    collection();
    Common* common = Common::getInstance();
    const Common::Table master = common->getCSV("chara_master");
    const int kinds = static_cast<int>(master.size());
    for (auto _ : state)
        for (int id = 1; id <= kOwned; ++id)
            benchmark::DoNotOptimize(common->charaEvolutionOf(master, (id - 1) % kinds + 1, id % 5 == 0 ? id % 3 + 1 : 0));
}

// The two parts of one map: "chara_master" parsed, and the count and kind read.
void BM_MasterParse(benchmark::State& state)
{
    collection();
    for (auto _ : state)
        benchmark::DoNotOptimize(Common::getInstance()->getCSV("chara_master"));
}

void BM_CountAndKindRead(benchmark::State& state)
{
    collection();
    auto* db = WXSqlite::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->selectData("count", "character_evolution", "user_character_id = 5"));
        benchmark::DoNotOptimize(db->selectData("chara_id", "user_character", "id = 5"));
    }
}

} // namespace

BENCHMARK(BM_SynthesisGridRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvolutionMapsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvolutionMapsFromParsedMaster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountAndKindRead)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
