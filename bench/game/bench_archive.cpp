// The large resource archive: about 181 MB (600 MB unpacked) in 5,000 entries of mostly compressible data,
// made at run time in a temporary folder, installed through the game's unpack and, in the
// same run, by `unzip -q`. Also the install's peak memory, measured in a child process.
#include "ResServer.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "../SameRunRatios.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int kFolders = 50;
constexpr int kFilesPerFolder = 99;
constexpr std::size_t kEntryBytes = 121000;

// The archive and the two folders it is unpacked into.
struct Archive {
    Archive()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-archive-XXXXXX";
        dir = ::mkdtemp(pattern.data());
        path = dir + "/res.zip";
        write();
        bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    }
    ~Archive() { std::filesystem::remove_all(dir); }

    // Words from a small vocabulary (compresses about 3x, like the tables and plists), and
    // every eighth entry random bytes (like the compressed pictures).
    void write()
    {
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive) {
            std::fprintf(stderr, "bench_archive: %s cannot be made\n", path.c_str());
            std::exit(1);
        }
        std::mt19937 random(26);
        const char* words[] = { "panel", "enemy", "skill", "attack", "heal", "fever", "chara", "0", "12", "345",
            "6789", ",", "\n", "name", "level", "\"", "rate" };
        for (int folder = 0; folder < kFolders; ++folder) {
            const std::string folderName = "res/f" + std::to_string(folder) + "/";
            zip_dir_add(archive, folderName.c_str(), ZIP_FL_ENC_UTF_8);
            for (int file = 0; file < kFilesPerFolder; ++file) {
                std::string data;
                data.reserve(kEntryBytes + 16);
                const bool picture = file % 8 == 0;
                while (data.size() < kEntryBytes) {
                    if (picture)
                        data.push_back(static_cast<char>(random()));
                    else
                        (data += words[random() % std::size(words)]) += ' ';
                }
                data.resize(kEntryBytes);
                void* copy = std::malloc(data.size());
                std::copy(data.begin(), data.end(), static_cast<char*>(copy));
                zip_source_t* source = zip_source_buffer(archive, copy, data.size(), 1);
                const std::string name = folderName + std::to_string(file) + (picture ? ".png" : ".csv");
                zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            }
        }
        if (zip_close(archive) != 0)
            std::fprintf(stderr, "bench_archive: %s not written\n", path.c_str());
        // libzip held every entry until the close: give that back, so the peak below starts small.
        ::malloc_trim(0);
    }

    // An empty folder to unpack into, as the game's "resource/" folder.
    std::string freshTarget(const char* name) const
    {
        const std::string target = dir + "/" + name + "/";
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(target);
        return target;
    }

    std::string dir;
    std::string path;
    int64_t bytes = 0;
};

Archive& archive()
{
    static Archive made;
    return made;
}

int64_t unpackedBytes()
{
    return static_cast<int64_t>(kFolders) * kFilesPerFolder * static_cast<int64_t>(kEntryBytes);
}

void BM_Install(benchmark::State& state)
{
    Archive& zip = archive();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string target = zip.freshTarget("ours");
        state.ResumeTiming();
        if (ResServer::unpack(zip.path, target, "res") != ResServer::Unpacked::Installed)
            state.SkipWithError("install failed");
    }
    state.SetBytesProcessed(state.iterations() * unpackedBytes());
}
BENCHMARK(BM_Install)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Unzip(benchmark::State& state)
{
    Archive& zip = archive();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string command = "unzip -q -o '" + zip.path + "' -d '" + zip.freshTarget("unzip") + "'";
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * unpackedBytes());
}
BENCHMARK(BM_Unzip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Kilobytes of a /proc/self/status line ("VmHWM:", "VmRSS:").
long statusKiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + std::char_traits<char>::length(key), nullptr, 10);
    return -1;
}

struct Peak {
    long before = -1; // resident set just before the install
    long grown = -1; // what the install added to its high-water mark
};

// The install's peak memory, in a child whose high-water mark is reset to its resident set
// just before; -1s when it cannot be measured.
Peak installPeak()
{
    Archive& zip = archive();
    const std::string target = zip.freshTarget("peak");
    int channel[2];
    if (::pipe(channel) != 0)
        return Peak();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        Peak peak;
        peak.before = statusKiB("VmHWM:");
        const bool installed = ResServer::unpack(zip.path, target, "res") == ResServer::Unpacked::Installed;
        if (installed && peak.before >= 0)
            peak.grown = statusKiB("VmHWM:") - peak.before;
        const bool sent = ::write(channel[1], &peak, sizeof peak) == static_cast<ssize_t>(sizeof peak);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    Peak peak;
    if (child < 0 || ::read(channel[0], &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak))
        peak = Peak();
    ::close(channel[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return peak;
}

} // namespace

int main(int argc, char** argv)
{
    return SameRunRatios::runAll(argc, argv, 3, [](const SameRunRatios& ratios) {
        const Peak peak = installPeak();
        std::printf("archive: %lld bytes, %d entries, %lld bytes unpacked\n", static_cast<long long>(archive().bytes),
            kFolders * (kFilesPerFolder + 1), static_cast<long long>(unpackedBytes()));
        std::printf("install peak memory: %.1f MiB above the %.1f MiB resident before it, goal <= 32 MiB\n",
            peak.grown / 1024.0, peak.before / 1024.0);
        ratios.printRatio("install throughput over unzip -q", "BM_Unzip", "BM_Install", ">= 1.0x");
    });
}
