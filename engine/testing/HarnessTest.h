#pragma once

#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine::testing {

// Fixture base: boots the application of createApplication() headless with a fresh writable
// directory (mkdtemp), removed at the end unless the test failed and KEEP_TMP is set.
// Harness calls (advance, tap, find, dumpTree ...) are the fixture's own.
// ctest runs each test in its own process; a second test in one process is skipped, since
// the application starts once per process.
class HarnessTest : public ::testing::Test, public Harness {
protected:
    virtual std::unique_ptr<Application> createApplication() = 0;
    // Runs before the launch: seed the writable directory (settings, config.json).
    virtual void prepareWritable(const std::string& /*dir*/) {}

    void SetUp() override;
    void TearDown() override;

    // Ends in "/".
    const std::string& writablePath() const { return mWritable->path(); }

private:
    std::unique_ptr<TempDir> mWritable;
};

} // namespace engine::testing
