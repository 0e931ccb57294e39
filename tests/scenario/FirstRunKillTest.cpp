// A first run of the real program killed at a spread of moments (database creation, the
// download, the unpacking, a settings flush, the hand-over), then the next start without a
// kill, in the harness on the same folder: it reaches the opening, its settings and databases
// open complete, and what an earlier start had saved is still there.
#include "StartupScenario.h"

#include "WXSqlite.h"
#include "support/SpawnPiped.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace {

const std::string kPopup = "ResManage[0]/ResServer[0]/resManagePopup";

// When to kill: once `marker` shows in the program's output, or once one of the paths in
// `files` (under the writable folder, split at "|") exists, then `afterMicros` later. The first
// path is the moment aimed at; the later ones stay, so a watch that looked too late still kills
// a little later instead of letting the run end.
struct KillMoment {
    const char* name;
    bool earlierState; // an earlier start saved settings and databases in the folder
    const char* marker;
    const char* files;
    int afterMicros;
};

void PrintTo(const KillMoment& moment, std::ostream* os)
{
    *os << moment.name;
}

// The program's own run, watched and killed.
class KilledRun {
public:
    bool triggered = false;
    bool exitedFirst = false;
    std::string killedAt; // the marker or the path that came
    std::string output;

    // Runs the program on `dir` with `script`; false when it could not be started.
    bool run(const std::string& dir, const std::string& script, const KillMoment& moment)
    {
#ifndef BRIGHTMOOR_PROGRAM
        (void)dir;
        (void)script;
        (void)moment;
        return false;
#else
        const std::string config = dir + "config.json";
        int fd = -1;
        const pid_t pid = testsupport::spawnPiped(
            { BRIGHTMOOR_PROGRAM, "--headless", "--writable", dir, "--config", config, "--script", script }, environ,
            fd);
        if (pid < 0)
            return false;
        watch(fd, pid, dir, moment);
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        ::close(fd);
        return true;
#endif
    }

private:
    // Reads the output until the moment comes or the program ends on its own.
    void watch(int fd, pid_t pid, const std::string& dir, const KillMoment& moment)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        char buffer[4096];
        bool open = true;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd reading { fd, POLLIN, 0 };
            if (open && ::poll(&reading, 1, 0) > 0) {
                const ssize_t count = ::read(fd, buffer, sizeof buffer);
                if (count > 0)
                    output.append(buffer, static_cast<std::size_t>(count));
                else
                    open = false;
            }
            if (moment.marker && output.find(moment.marker) != std::string::npos)
                killedAt = moment.marker;
            else
                killedAt = firstExisting(dir, moment.files);
            if (!killedAt.empty()) {
                triggered = true;
                const auto at = std::chrono::steady_clock::now() + std::chrono::microseconds(moment.afterMicros);
                while (std::chrono::steady_clock::now() < at) { }
                return;
            }
            int status = 0;
            if (!open && ::waitpid(pid, &status, WNOHANG) == pid) {
                exitedFirst = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

    // The first of the paths that exists, "" when none does.
    static std::string firstExisting(const std::string& dir, const char* files)
    {
        if (!files)
            return "";
        std::stringstream paths(files);
        for (std::string path; std::getline(paths, path, '|');)
            if (::access((dir + path).c_str(), F_OK) == 0)
                return path;
        return "";
    }
};

class FirstRunKill : public StartupScenario, public ::testing::WithParamInterface<KillMoment> {
protected:
    void seed(const std::string& dir) override
    {
#ifndef BRIGHTMOOR_PROGRAM
        return;
#endif
        if (GetParam().earlierState) {
            // An earlier start accepted the terms, made the databases and saved a little.
            ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = 4321", "id = 1"));
            UD::saveInt("AgreementYes", 1);
            UD::saveBool("EffectCutFlag", true);
        }
        mScript = std::make_unique<engine::testing::TempDir>("brightmoor-script");
        const std::string script = mScript->path() + "steps.txt";
        std::ofstream(script) << "wait 2\ntap-node ResManage[0]/ResServer[0]/AgreementLayer[0]/btnYes\nwait 30\n";
        ASSERT_TRUE(mKill.run(dir, script, GetParam())) << "the program did not start";
        // This start reads what the killed one left.
        engine::UserDefault::getInstance()->reload();
        if (GetParam().earlierState)
            WXSqlite::getInstance()->createDB();
    }

    std::unique_ptr<engine::testing::TempDir> mScript;
    KilledRun mKill;
};

TEST_P(FirstRunKill, TheNextStartReachesTheOpeningWithNothingLost)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#endif
    ASSERT_TRUE(mKill.triggered) << "the moment never came; the program "
                                 << (mKill.exitedFirst ? "ended first" : "ran past the deadline") << ":\n"
                                 << mKill.output.substr(mKill.output.size() > 3000 ? mKill.output.size() - 3000 : 0);
    RecordProperty("killed_at", mKill.killedAt);
    if (UD::loadInt("AgreementYes") != 1) {
        ASSERT_TRUE(acceptTerms()) << dumpTree();
    }
    ASSERT_TRUE(waitFor([&] { return !findAll("Opening").empty() || tryFind(kPopup); }, 40)) << dumpTree();
    EXPECT_FALSE(findAll("Opening").empty()) << "the server is up: the set installs";
    advance(0.6); // past the fade
    shot("recovered");
    EXPECT_EQ(UD::loadString("ResManageVersion"), sampleVersion());

    // Every table of the four files is there, with the rows their scripts give.
    const char* tables[] = { "user_parameter", "user_character", "character_skill", "character_book", "item",
        "shop_item", "fever", "stage_normal", "stage_special", "mission", "campaign", "arena", "arena_enemy",
        "arena_daily", "arena_daily_enemy", "character_evolution", "arena_pvp" };
    for (const char* table : tables)
        EXPECT_EQ(WXSqlite::getInstance()->selectData("count(*) AS n", table, "1").size(), 1u) << table;
    for (const char* table : { "user_parameter", "fever", "arena", "arena_daily", "arena_pvp" })
        EXPECT_EQ(WXSqlite::getInstance()->selectData("id", table, "id = 1").size(), 1u) << table;

    if (GetParam().earlierState) {
        auto rows = WXSqlite::getInstance()->selectData("coin", "user_parameter", "id = 1");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["coin"], 4321);
        EXPECT_TRUE(UD::loadBool("EffectCutFlag"));
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, FirstRunKill,
    ::testing::Values(KillMoment { "DataScriptStarts", false, "data/data.sql", nullptr, 0 },
        KillMoment { "DataScriptRuns", false, "data/data.sql", nullptr, 400 },
        KillMoment { "DataScriptLate", false, "data/data.sql", nullptr, 3000 },
        KillMoment { "Data2Script", false, "data/data2.sql", nullptr, 200 },
        KillMoment { "Data4Script", false, "data/data4.sql", nullptr, 200 },
        KillMoment { "SettingsFlush", false, nullptr, "UserDefault.xml.tmp|UserDefault.xml", 0 },
        KillMoment { "FirstDownload", false, nullptr, "resource/tmp_csv.zip.tmp|resource/tmp_csv.zip|resource/csv", 0 },
        KillMoment { "LargestDownload", false, nullptr,
            "resource/tmp_sound.zip.tmp|resource/tmp_sound.zip|resource/sound", 500 },
        KillMoment { "UnpackUi", false, nullptr, "resource/tmp_ui.zip|resource/ui", 0 },
        KillMoment { "UnpackSound", false, nullptr, "resource/sound", 300 },
        KillMoment { "HandOver", false, "scene: Opening", nullptr, 0 },
        KillMoment { "SavedThenVersionAsked", true, "scene: ResManage", nullptr, 0 },
        KillMoment { "SavedThenDownload", true, nullptr, "resource/tmp_ss.zip.tmp|resource/tmp_ss.zip|resource/ss", 0 },
        KillMoment { "SavedThenUnpack", true, nullptr, "resource/tmp_csv.zip|resource/csv", 0 },
        KillMoment { "SavedThenSettingsFlush", true, nullptr, "UserDefault.xml.tmp|resource/ui", 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A pass phrase that cannot be kept stops the start before anything is saved with its key.
TEST(ProgramStart, APassPhraseThatCannotBeKeptIsAStartUpError)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#else
    engine::testing::TempDir dir("brightmoor-nokey");
    ASSERT_FALSE(dir.path().empty());
    std::filesystem::create_directory(dir.path() + "passphrase.tmp"); // where a new one is written first
    const std::string command
        = std::string("'") + BRIGHTMOOR_PROGRAM + "' --headless --seconds 1 --writable '" + dir.path() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        output += static_cast<char>(c);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    EXPECT_NE(output.find("cannot keep the database pass phrase"), std::string::npos) << output;
    for (const char* name : { "passphrase", "data.sqlite", "data4.sqlite", "UserDefault.xml" })
        EXPECT_FALSE(std::filesystem::exists(dir.path() + name)) << name;
#endif
}

} // namespace
