// The sorted character list with 500 owned characters of the sample set's kinds, a fifth of
// them evolved: the plain key 0, the rarity key 5 and the attack key 9 (level tables and
// evolution counts); and the swap screen's candidate list rebuilt after a sort choice, 500
// cells. The figures are the pause after a tap in the sort popup: the list well under a
// frame (16 ms), the rebuild well under 100 ms.
#include "Common.h"
#include "UD.h"
#include "WXSqlite.h"
#include "character/SwapLayer.h"

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <benchmark/benchmark.h>

#include "../OwnedCharacters.h"
#include "../SampleFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kOwned = 500;

// A writable directory with the sample tables and pictures linked in and 500 characters.
struct Collection {
    Collection()
    {
        engine::FileUtils::getInstance()->setSearchPaths({ folder.dir + "/resource/ui" });
        addOwnedCharacters(kOwned);
    }

    SampleFolder folder { "sort", { "csv", "ui" } };
};

Collection& collection()
{
    static Collection instance;
    return instance;
}

void BM_SortedRecords(benchmark::State& state)
{
    collection();
    UD::saveInt("SortAttribute", 0);
    UD::saveInt("SortID", static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Common::getInstance()->getSortedUserCharaRecords());
    state.counters["records"] = static_cast<double>(Common::getInstance()->getSortedUserCharaRecords().size());
}

void BM_SwapListRebuild(benchmark::State& state)
{
    collection();
    UD::saveInt("SortAttribute", 0);
    UD::saveInt("SortID", 9);
    SwapLayer* swap = SwapLayer::create(0);
    swap->retain();
    for (auto _ : state) {
        swap->setSwapListView();
        // The old list goes with the frame's pool, as it would after the tap.
        engine::AutoreleasePool::getInstance().clear();
    }
    swap->release();
}

} // namespace

BENCHMARK(BM_SortedRecords)->Arg(0)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapListRebuild)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
