#pragma once

#include <string>

namespace engine::testing {

// A fresh directory under $TMPDIR (or /tmp) made with mkdtemp, removed with its contents when
// the object goes, unless keep() was called.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "brightmoor");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends in "/". Empty when the directory could not be made.
    const std::string& path() const { return mPath; }
    void keep() { mKeep = true; }

private:
    std::string mPath;
    bool mKeep = false;
};

} // namespace engine::testing
