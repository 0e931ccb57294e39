// The cost of the key on every open: the player database's update and select of a small row,
// next to the same statements on an unkeyed file of the same library.
#include "WXSqlite.h"

#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

std::string sourceDir()
{
    const char* dir = std::getenv("BRIGHTMOOR_SOURCE_DIR");
    if (dir && *dir)
        return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

struct Databases {
    Databases()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-db-XXXXXX";
        dir = ::mkdtemp(pattern.data());
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir + "/");
        files->setPackageRoot(sourceDir() + "/assets/");
        WXSqlite::getInstance();

        plainPath = dir + "/plain.sqlite";
        std::string script = files->getStringFromFile(sourceDir() + "/assets/data/data.sql");
        sqlite3* db = nullptr;
        sqlite3_open(plainPath.c_str(), &db);
        sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~Databases()
    {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    std::string dir;
    std::string plainPath;
};

Databases& databases()
{
    static Databases instance;
    return instance;
}

void BM_UpdateKeyed(benchmark::State& state)
{
    databases();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WXSqlite::getInstance()->updateData("user_parameter", "coin = coin + 1", "id = 1"));
}

void BM_UpdateUnkeyed(benchmark::State& state)
{
    const std::string& path = databases().plainPath;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        int rc = sqlite3_exec(db, "UPDATE user_parameter SET coin = coin + 1 WHERE id = 1;",
                              nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(rc);
        sqlite3_close(db);
    }
}

void BM_SelectKeyed(benchmark::State& state)
{
    databases();
    for (auto _ : state)
        benchmark::DoNotOptimize(WXSqlite::getInstance()->selectData(
            "coin, diamond, crystal", "user_parameter", "id = 1"));
}

void BM_SelectUnkeyed(benchmark::State& state)
{
    const std::string& path = databases().plainPath;
    const std::string sql = "SELECT coin, diamond, crystal FROM user_parameter WHERE id = 1;";
    for (auto _ : state) {
        std::vector<std::map<std::string, int>> rows;
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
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
}

} // namespace

BENCHMARK(BM_UpdateKeyed);
BENCHMARK(BM_UpdateUnkeyed);
BENCHMARK(BM_SelectKeyed);
BENCHMARK(BM_SelectUnkeyed);

BENCHMARK_MAIN();
