// The built program, run headless from another directory.
#include "engine/testing/TempDir.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the program with `args` from `cwd`; stdout lines and the exit status.
ProgramRun runProgram(const std::string& cwd, const std::string& args)
{
    ProgramRun run;
#ifdef BRIGHTMOOR_PROGRAM
    // Every path here comes from mkdtemp or the build, so single quotes are enough.
    std::string command = "cd '" + cwd + "' && exec '" BRIGHTMOOR_PROGRAM "' " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty())
        run.lines.push_back(line);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#else
    (void)cwd;
    (void)args;
#endif
    return run;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef BRIGHTMOOR_PROGRAM
        GTEST_SKIP() << "built without the program";
#endif
        ASSERT_FALSE(mElsewhere.path().empty());
        ASSERT_FALSE(mData.path().empty());
    }
    engine::testing::TempDir mElsewhere{"brightmoor-cwd"};
    engine::testing::TempDir mData{"brightmoor-data"};
};

// Servers on a port nothing listens on, so the start-up stops at its network popup.
std::string writeOfflineConfig(const std::string& dir)
{
    const std::string path = dir + "offline.json";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return path;
    const std::string server = "http://127.0.0.1:" + std::to_string(testsupport::TestServer::closedPort());
    const std::string config = "{\"resource_server\": \"" + server + "/\", \"terms_server\": \"" + server
        + "\", \"ad_server\": \"" + server + "\", \"ranking_server\": \"" + server + "\"}\n";
    std::fputs(config.c_str(), file);
    std::fclose(file);
    return path;
}

TEST_F(ProgramTest, HeadlessRunPrintsOneLinePerSceneChange)
{
    const std::string writable = mData.path() + "nested/writable";
    const std::string config = writeOfflineConfig(mData.path());
    ProgramRun run = runProgram(mElsewhere.path(),
                                "--headless --writable '" + writable + "' --config '" + config + "' --seconds 3");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"scene: Splash", "scene: ResManage"}));
    struct stat info {};
    EXPECT_EQ(stat(writable.c_str(), &info), 0) << "the writable directory is made at start";
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(ProgramTest, StopsAfterTheGivenSimulatedSeconds)
{
    // The fade to the second screen starts at 1.0 s.
    const std::string config = writeOfflineConfig(mData.path());
    ProgramRun run = runProgram(mElsewhere.path(),
                                "--headless --writable '" + mData.path() + "' --config '" + config + "' --seconds 0.5");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"scene: Splash"}));
}

TEST_F(ProgramTest, RejectsBadArguments)
{
    for (const char* args : {"--bogus", "--seconds", "--seconds abc", "--seconds -1", "--writable", "--script",
                             "--script /nonexistent/steps.txt"}) {
        SCOPED_TRACE(args);
        ProgramRun run = runProgram(mElsewhere.path(), std::string(args));
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.lines.empty());
    }
}

} // namespace
