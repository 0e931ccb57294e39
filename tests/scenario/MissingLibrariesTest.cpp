// The built program, headless on a fresh writable folder against the dev server, with the
// libraries it opens only when first used made unloadable: a broken file of each name comes
// first on the library path. The start still runs; each missing library is one logged line;
// pictures stay empty and every request fails as a network failure, so the updater shows its
// network popup, whose close button tries again.
#include "StartupScenario.h"
#include "support/TempDir.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

int count(const std::string& text, const std::string& part)
{
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

class MissingLibraries : public StartupScenario {
protected:
    void seed(const std::string& dir) override
    {
#ifdef BRIGHTMOOR_PROGRAM
        const std::string broken = dir + "broken-libraries";
        std::filesystem::create_directories(broken);
        for (const char* name : { "libcurl.so.4", "libSDL2_image-2.0.so.0", "libSDL2_mixer-2.0.so.0" })
            std::ofstream(broken + "/" + name) << "not a library\n";
        const std::string script = dir + "missing.steps";
        std::ofstream(script) << "wait 3\n"
                                 "tap-node ResManage[0]/ResServer[0]/AgreementLayer[0]/btnYes\n"
                                 "wait 3\n"
                                 "tap-node ResManage[0]/ResServer[0]/resManagePopup/Button[0]\n"
                                 "wait 3\n"
                                 "tap-node ResManage[0]/ResServer[0]/resManagePopup/Button[0]\n"
                                 "wait 1\n";
        mStatus = runProgram(dir, script, mOutput, "LD_LIBRARY_PATH='" + broken + "' ");
        ASSERT_NE(mStatus, -1) << mOutput;
        engine::UserDefault::getInstance()->reload();
#else
        (void)dir;
#endif
    }
    std::string mOutput;
    int mStatus = -1;
};

TEST_F(MissingLibraries, TheStartRunsWithoutPicturesAndEveryRequestFailsAsOffline)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#endif
    const std::string tail = mOutput.substr(mOutput.size() > 4000 ? mOutput.size() - 4000 : 0);
    // Every step found the popup it taps: the network popup came, and came again after its retry.
    ASSERT_EQ(mStatus, 0) << tail;
    EXPECT_EQ(count(mOutput, "network: cannot load "), 1) << tail;
    EXPECT_EQ(count(mOutput, "Texture2D: cannot load "), 1) << tail;
    EXPECT_NE(mOutput.find("Sprite: cannot load \"splash.png\"; the sprite stays empty"), std::string::npos) << tail;
    EXPECT_NE(mOutput.find("could not create a transfer"), std::string::npos) << tail;
    EXPECT_GE(count(mOutput, "network error!!!"), 2) << tail;
    EXPECT_EQ(mOutput.find("scene: Opening"), std::string::npos) << "nothing was downloaded";
    // Headless runs never open the audio device, so SDL_mixer is not even tried.
    EXPECT_EQ(mOutput.find("Audio: cannot load"), std::string::npos) << tail;
}

// SDL draws and decodes everything: without it the program stops at once and says why,
// before it makes a pass phrase or a saved game.
TEST(MissingSdl, TheProgramStopsWithALineAndMakesNoSave)
{
#ifndef BRIGHTMOOR_PROGRAM
    GTEST_SKIP() << "built without the program";
#else
    testsupport::TempDir dir;
    const std::string broken = dir.file("broken-libraries");
    std::filesystem::create_directories(broken);
    std::ofstream(broken + "/libSDL2-2.0.so.0") << "not a library\n";
    const std::string writable = dir.file("writable") + "/";
    const std::string command = "LD_LIBRARY_PATH='" + broken + "' '" BRIGHTMOOR_PROGRAM "' --headless --writable '"
        + writable + "' --seconds 1 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        output += static_cast<char>(c);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("brightmoor: libSDL2-2.0.so.0: cannot load "), std::string::npos) << output;
    for (const char* file : { "data.sqlite", "passphrase", "UserDefault.xml" })
        EXPECT_FALSE(std::filesystem::exists(writable + file)) << file;
#endif
}

} // namespace
