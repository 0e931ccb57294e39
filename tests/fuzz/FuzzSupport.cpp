/*
 * Gives the fuzz targets their process-wide setup and small helpers. LLVMFuzzerInitialize runs
 * once before the first input: it makes a fresh temporary folder, stores its paths in gRoot and
 * gWritable, and points FileUtils below it. The targets then build their input paths from those
 * strings, write files with writeFile and end the process through fail when a check does not hold.
 */
#include "FuzzSupport.h"

#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzzsupport {
namespace {

std::string gRoot;
std::string gWritable;

void removeRoot()
{
    // The error_code overload doesn't throw, so a folder that can't be removed can't end the exit
    // handler with an exception.
    std::error_code error;
    std::filesystem::remove_all(gRoot, error);
}

} // namespace

const std::string& rootDir()
{
    return gRoot;
}

const std::string& writableDir()
{
    return gWritable;
}

std::string text(const uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

void fail(const std::string& message)
{
    std::printf("fuzz: %s\n", message.c_str());
    std::fflush(stdout);
    // abort() skips the atexit handlers, so after a failure the temporary folder stays on disk.
    std::abort();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one test covers opening, writing
    // and flushing.
    if (!out.flush())
        fail("can't write " + path);
}

} // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brightmoor-fuzz-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    fuzzsupport::gRoot = pattern + "/";
    fuzzsupport::gWritable = fuzzsupport::gRoot + "writable/";
    std::filesystem::create_directories(fuzzsupport::gWritable);
    // Registered after gRoot was constructed, so the handler runs before that string is destroyed.
    std::atexit(fuzzsupport::removeRoot);
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(fuzzsupport::gWritable);
    files->setSearchPaths({fuzzsupport::gWritable + "resource/"});
    return 0;
}

// The tests' sanitizer settings are built in, so a target runs alone on a crashing input
// (fuzz_NAME FILE) as it runs under ctest; the environment still overrides them.
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" BRIGHTMOOR_UBSAN_SUPPRESSIONS;
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" BRIGHTMOOR_LSAN_SUPPRESSIONS;
}
