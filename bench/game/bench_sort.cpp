// The sorted character list with 500 owned characters of 30 kinds, a fifth of them evolved:
// the plain key 0, the rarity key 5 and the attack key 9 (level tables and evolution counts).
// The figure is the pause after a tap in the sort popup: well under a frame (16 ms).
#include "Common.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kOwned = 500;
constexpr int kKinds = 30;
constexpr int kLevels = 30;

std::string sourceDir()
{
    const char* dir = std::getenv("BRIGHTMOOR_SOURCE_DIR");
    if (dir && *dir)
        return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

struct Collection {
    Collection()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-sort-XXXXXX";
        dir = ::mkdtemp(pattern.data());
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir + "/");
        files->setPackageRoot(sourceDir() + "/assets/");
        engine::UserDefault::getInstance()->reload();
        writeTables();
        auto* db = WXSqlite::getInstance();
        std::vector<std::string> inserts;
        for (int i = 0; i < kOwned; ++i)
            inserts.push_back("INSERT INTO user_character (chara_id, level) VALUES (" + std::to_string(i % kKinds + 1)
                              + ", " + std::to_string(i * 7 % kLevels + 1) + ");");
        db->runInTransaction("user_character", inserts);
        std::vector<std::string> evolved;
        for (int id = 5; id <= kOwned; id += 5)
            evolved.push_back("INSERT INTO character_evolution (user_character_id, count) VALUES (" + std::to_string(id)
                              + ", " + std::to_string(id % 3 + 1) + ");");
        db->runInTransaction("character_evolution", evolved);
    }
    ~Collection()
    {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    void writeCsv(const std::string& name, const std::string& rows) const
    {
        const std::filesystem::path path = dir + "/resource/csv/" + name + ".csv";
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "h\nh\n" << rows;
    }
    void writeTables() const
    {
        std::string master;
        for (int kind = 1; kind <= kKinds; ++kind)
            master += std::to_string(kind) + ",name" + std::to_string(kind) + ",description," + std::to_string(kind) + ","
                + std::to_string(kind) + "," + std::to_string((kind - 1) % 5 + 1) + "," + std::to_string((kind - 1) % 5 + 1)
                + ",3,2,4,1,1,3," + std::to_string(100 + kind) + "," + std::to_string(100 + kind) + ",0,0,6,"
                + std::to_string(200 + kind) + "," + std::to_string(200 + kind) + "\n";
        writeCsv("chara_master", master);
        for (int kind = 1; kind <= kKinds; ++kind) {
            std::string levels;
            for (int level = 1; level <= kLevels; ++level)
                levels += std::to_string(level) + ",0,0,0,100,50," + std::to_string(100 + 12 * level + kind) + ","
                    + std::to_string(20 + 4 * level + kind) + "," + std::to_string(15 + 3 * level) + ",1.25\n";
            writeCsv("chara/chara_" + std::to_string(kind), levels);
        }
        writeCsv("evolution", "1,110,110,108,105\n2,120,120,116,110\n3,130,130,124,115\n");
    }

    std::string dir;
};

void BM_SortedRecords(benchmark::State& state)
{
    static Collection collection;
    UD::saveInt("SortAttribute", 0);
    UD::saveInt("SortID", static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Common::getInstance()->getSortedUserCharaRecords());
    state.counters["records"] = static_cast<double>(Common::getInstance()->getSortedUserCharaRecords().size());
}

} // namespace

BENCHMARK(BM_SortedRecords)->Arg(0)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
