// The cost of the key on every open: the player database's update and select of a small row,
// next to the same statements on an unkeyed file of the same library, interleaved in one run.
#include "../SameRunRatios.h"
#include "../SampleFolder.h"
#include "KeyMemoryLock.h"
#include "WXSqlite.h"

#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

struct Databases {
    Databases()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-db-XXXXXX";
        dir = ::mkdtemp(pattern.data());
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir + "/");
        // The build's app package, found from this program's place.
        const std::string assets = (SampleFolder::buildDir() / "package" / "assets").string() + "/";
        files->setPackageRoot(assets);
        WXSqlite::getInstance();

        plainPath = dir + "/plain.sqlite";
        std::string script = files->getStringFromFile(assets + "data/data.sql");
        sqlite3* db = nullptr;
        sqlite3_open(plainPath.c_str(), &db);
        ready = !script.empty() && sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ready)
            std::fprintf(stderr, "bench_database: no database made from %sdata/data.sql\n", assets.c_str());
    }
    ~Databases()
    {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    std::string dir;
    std::string plainPath;
    bool ready = false;
};

Databases& databases()
{
    static Databases instance;
    return instance;
}

// One keyed update through the game's own call, and the same statement on the unkeyed file.
void updateKeyed()
{
    benchmark::DoNotOptimize(WXSqlite::getInstance()->updateData("user_parameter", "coin = coin + 1", "id = 1"));
}

void updateUnkeyed()
{
    sqlite3* db = nullptr;
    sqlite3_open(databases().plainPath.c_str(), &db);
    int rc = sqlite3_exec(db, "UPDATE user_parameter SET coin = coin + 1 WHERE id = 1;", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(rc);
    sqlite3_close(db);
}

void selectKeyed()
{
    benchmark::DoNotOptimize(WXSqlite::getInstance()->selectData("coin, diamond, crystal", "user_parameter", "id = 1"));
}

// The same read as WXSqlite::selectData, unkeyed.
void selectUnkeyed()
{
    const std::string sql = "SELECT coin, diamond, crystal FROM user_parameter WHERE id = 1;";
    std::vector<std::map<std::string, int>> rows;
    sqlite3* db = nullptr;
    sqlite3_open(databases().plainPath.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    int count = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::map<std::string, int> row;
        for (int i = 0; i < count; ++i)
            if (sqlite3_column_type(statement, i) == SQLITE_INTEGER)
                row[sqlite3_column_name(statement, i)] = sqlite3_column_int(statement, i);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    benchmark::DoNotOptimize(rows);
}

// Keyed and unkeyed calls alternate in every iteration (which goes first alternates too), so
// both meet the same disk and the same neighbours; each benchmark reports one of the two.
void alternate(benchmark::State& state, void (*keyed)(), void (*unkeyed)(), bool reportKeyed)
{
    using Clock = std::chrono::steady_clock;
    if (!databases().ready) {
        state.SkipWithError("no database to measure");
        return;
    }
    uint64_t locks = KeyMemoryLock::getCallCount();
    bool keyedFirst = true;
    for (auto _ : state) {
        Clock::duration keyedTime {}, unkeyedTime {};
        for (int half = 0; half < 2; ++half) {
            bool isKeyed = (half == 0) == keyedFirst;
            auto start = Clock::now();
            (isKeyed ? keyed : unkeyed)();
            (isKeyed ? keyedTime : unkeyedTime) = Clock::now() - start;
        }
        keyedFirst = !keyedFirst;
        state.SetIterationTime(std::chrono::duration<double>(reportKeyed ? keyedTime : unkeyedTime).count());
    }
    // Lock requests per keyed call that reached the program's no-ops instead of the kernel.
    state.counters["locks"] = benchmark::Counter(
        static_cast<double>(KeyMemoryLock::getCallCount() - locks), benchmark::Counter::kAvgIterations);
}

void BM_UpdateKeyed(benchmark::State& state)
{
    alternate(state, updateKeyed, updateUnkeyed, true);
}

void BM_UpdateUnkeyed(benchmark::State& state)
{
    alternate(state, updateKeyed, updateUnkeyed, false);
}

void BM_SelectKeyed(benchmark::State& state)
{
    alternate(state, selectKeyed, selectUnkeyed, true);
}

void BM_SelectUnkeyed(benchmark::State& state)
{
    alternate(state, selectKeyed, selectUnkeyed, false);
}

} // namespace

BENCHMARK(BM_UpdateKeyed)->UseManualTime();
BENCHMARK(BM_UpdateUnkeyed)->UseManualTime();
BENCHMARK(BM_SelectKeyed)->UseManualTime();
BENCHMARK(BM_SelectUnkeyed)->UseManualTime();

int main(int argc, char** argv)
{
    return SameRunRatios::runAll(argc, argv, 5, [](const SameRunRatios& ratios) {
        ratios.printRatio("update, keyed over unkeyed", "BM_UpdateKeyed", "BM_UpdateUnkeyed", "<= 1.1x");
        ratios.printRatio("select, keyed over unkeyed", "BM_SelectKeyed", "BM_SelectUnkeyed", "<= 1.5x");
    });
}
