/*
 * Makes a uniquely named directory in the constructor and deletes it in the destructor; an empty
 * mPath marks a failed creation and leaves nothing to delete.
 */
#include "engine/testing/TempDir.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine::testing {

TempDir::TempDir(const std::string& prefix)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        log("TempDir: mkdtemp %s failed: %s", pattern.c_str(), std::strerror(errno));
        return;
    }
    mPath = std::string(buffer.data()) + "/";
}

TempDir::~TempDir()
{
    if (mPath.empty())
        return;
    if (mKeep) {
        log("TempDir: kept %s", mPath.c_str());
        return;
    }
    // The error_code overload reports failure without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

} // namespace engine::testing
