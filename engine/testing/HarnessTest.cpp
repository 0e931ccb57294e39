/*
 * Gives each test one headless run of the application in a temporary writable directory, which is
 * filled before the launch and let go only after the run has stopped.
 */
#include "engine/testing/HarnessTest.h"

#include "engine/platform/Application.h"

#include <cstdlib>

namespace engine::testing {

void HarnessTest::SetUp()
{
    if (Harness::hasStartedInProcess())
        GTEST_SKIP() << "the application already ran in this process; run one test per process "
                        "(ctest does, or --gtest_filter)";
    mWritable = std::make_unique<TempDir>("brightmoor-test");
    ASSERT_FALSE(mWritable->path().empty()) << "no temporary directory";
    prepareWritable(mWritable->path());
    ASSERT_TRUE(start(createApplication(), mWritable->path())) << "the application did not launch";
}

void HarnessTest::TearDown()
{
    stop();
    const char* keep = std::getenv("KEEP_TMP");
    // KEEP_TMP=1 keeps the directory of a failed test; unset, empty or "0" does not.
    if (mWritable && HasFailure() && keep && *keep && std::string(keep) != "0")
        mWritable->keep();
    mWritable.reset();
}

} // namespace engine::testing
