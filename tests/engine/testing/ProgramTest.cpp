// The built program, run headless from another directory.
#include "engine/testing/TempDir.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the program with `args` from `cwd`, after `launcher` (a command such as "env -u HOME"
// that then runs it) when one is given; stdout lines and the exit status.
ProgramRun runProgram(const std::string& cwd, const std::string& args, const std::string& launcher = "")
{
    ProgramRun run;
#ifdef BRIGHTMOOR_PROGRAM
    // Every path here comes from mkdtemp or the build, so single quotes are enough.
    std::string command = "cd '" + cwd + "' && exec " + launcher + " '" BRIGHTMOOR_PROGRAM "' " + args + " 2>/dev/null";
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

// The names directly inside dir.
std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

// A first run against the dev server serving the build's sample set, with the writable folder
// given in ways that need making absolute: the set is installed under it, and nothing of the
// program's lands in the working folder or the home folder.
class ProgramWritableTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        const char* package = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
        const std::string sample = std::filesystem::path(package ? package : "").parent_path().string() + "/sample";
        if (!std::filesystem::exists(sample + "/version.json"))
            GTEST_SKIP() << "no sample set in this build";
        mServer = std::make_unique<testsupport::TestServer>(
            sample, testsupport::TestServer::sourceDir() + "/tools/devserver/devserver.py");
        const std::string base = mServer->url("");
        std::ofstream(mData.path() + "config.json") << "{\"resource_server\": \"" << base << "/\", \"terms_server\": \""
                                                    << base << "\", \"ad_server\": \"" << base << "\"}";
        std::ofstream(mData.path() + "steps.txt")
            << "wait 2\ntap-node ResManage[0]/ResServer[0]/AgreementLayer[0]/btnYes\nwait 12\n";
        std::filesystem::create_directories(mHome.path());
    }

    // Runs a first run from the empty working folder; true when the opening came.
    bool firstRun(const std::string& writableArgs, const std::string& launcher)
    {
        ProgramRun run = runProgram(mElsewhere.path(),
            "--headless " + writableArgs + " --config '" + mData.path() + "config.json' --script '" + mData.path()
                + "steps.txt'",
            launcher);
        EXPECT_EQ(run.status, 0);
        return std::find(run.lines.begin(), run.lines.end(), "scene: Opening") != run.lines.end();
    }

    static bool installed(const std::string& writable)
    {
        return std::filesystem::is_regular_file(writable + "resource/csv/first_gacha.csv")
            && std::filesystem::is_regular_file(writable + "data.sqlite");
    }

    engine::testing::TempDir mHome { "brightmoor-home" };
    std::unique_ptr<testsupport::TestServer> mServer;
};

TEST_F(ProgramWritableTest, ARelativeWritableFolderIsTakenFromTheWorkingFolder)
{
    EXPECT_TRUE(firstRun("--writable save/slot", "env HOME='" + mHome.path() + "'"));
    EXPECT_TRUE(installed(mElsewhere.path() + "save/slot/"));
    EXPECT_EQ(namesIn(mElsewhere.path()), std::vector<std::string> { "save" });
    EXPECT_TRUE(namesIn(mHome.path()).empty());
}

TEST_F(ProgramWritableTest, ARelativeXdgDataHomeIsIgnoredForTheHomeFolder)
{
    EXPECT_TRUE(firstRun("", "env XDG_DATA_HOME=relative HOME='" + mHome.path() + "'"));
    EXPECT_TRUE(installed(mHome.path() + ".local/share/brightmoor/"));
    EXPECT_TRUE(namesIn(mElsewhere.path()).empty()) << "nothing in the working folder";
}

TEST_F(ProgramWritableTest, WithoutHomeTheDataHomeServesAndWithoutEitherTheStartIsRefused)
{
    EXPECT_TRUE(firstRun("", "env -u HOME XDG_DATA_HOME='" + mHome.path() + "data'"));
    EXPECT_TRUE(installed(mHome.path() + "data/brightmoor/"));
    EXPECT_TRUE(namesIn(mElsewhere.path()).empty());

    // An account with no home folder at all: no folder is guessed, the start is refused.
    const uid_t nobody = 54321;
    if (geteuid() != 0 || getpwuid(nobody) || std::system("command -v setpriv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root, setpriv and a free user id to run as an account without a home";
    std::filesystem::permissions(mElsewhere.path(), std::filesystem::perms::all);
    ProgramRun run = runProgram(mElsewhere.path(), "--headless --seconds 1",
        "env -u HOME -u XDG_DATA_HOME setpriv --reuid=" + std::to_string(nobody) + " --regid=" + std::to_string(nobody)
            + " --clear-groups");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.lines.empty()) << "it stops before the first scene";
    EXPECT_TRUE(namesIn(mElsewhere.path()).empty());
    EXPECT_FALSE(std::filesystem::exists("/tmp/.local/share/brightmoor/data.sqlite"));
}

} // namespace
