/*
 * Drives the shared Audio instance in two modes and checks what it reports. After init(true) calls
 * are recorded, and the tests read them back in order through getRecords; after init(false) a
 * mixer plays the files if a driver opens, and no records are kept. The fixture gives each test a
 * fresh package root holding two playable files, so relative names resolve there. Each test must
 * call init before getInstance, and TearDown ends the instance so that the next test can choose
 * its own mode.
 */
#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

using engine::Audio;

namespace {

// A short silent 16-bit mono WAV.
std::string silentWav()
{
    // At 8000 samples a second this is 0.1 s of sound, or 1600 bytes of 16-bit data.
    const uint32_t samples = 800;
    std::string wav;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's order: 8000
    // (0x1F40) becomes 40 1F 00 00.
    auto put32 = [&wav](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto put16 = [&wav](uint16_t v) { wav += static_cast<char>(v & 0xff); wav += static_cast<char>(v >> 8); };
    wav += "RIFF";
    // The RIFF size leaves out the tag and itself: 36 remaining header bytes plus 1600 of data
    // give 1636, in a file of 1644 bytes.
    put32(36 + samples * 2);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    // Bytes per second must agree with the other fields: 8000 samples of one channel at 2 bytes
    // each.
    put32(16000);
    put16(2);
    put16(16);
    wav += "data";
    put32(samples * 2);
    wav += std::string(samples * 2, '\0');
    return wav;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::getInstance()->setPackageRoot(dir.path());
        // The sample set's ".mp3" files hold WAV data.
        std::ofstream(dir.file("bgm.mp3"), std::ios::binary) << silentWav();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a test opens it.
        std::ofstream(dir.file("se.mp3"), std::ios::binary) << silentWav();
    }
    void TearDown() override { Audio::end(); }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(AudioTest, MusicStateAsTheMixerReportsIt)
{
    Audio::init(true);
    Audio* audio = Audio::getInstance();
    ASSERT_TRUE(audio->isRecording());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic("bgm.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicPath(), "bgm.mp3");
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "paused counts as playing";
    audio->resumeBackgroundMusic();
    audio->setBackgroundMusicVolume(0.f);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicPath(), "");

    std::vector<engine::AudioRecord> records = audio->getRecords();
    // One record per call that acts on the music; the queries in between add none, which fixes the
    // indexes used below.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].operation, "playMusic");
    EXPECT_EQ(records[0].path, dir.file("bgm.mp3"));
    EXPECT_TRUE(records[0].loop);
    EXPECT_EQ(records[1].operation, "pauseMusic");
    EXPECT_EQ(records[2].operation, "resumeMusic");
    EXPECT_EQ(records[3].operation, "setMusicVolume");
    EXPECT_FLOAT_EQ(records[3].gain, 0.f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(records[4].operation, "stopMusic");
}

TEST_F(AudioTest, EffectsKeepTheirArgumentsAndIds)
{
    Audio::init(true);
    Audio* audio = Audio::getInstance();
    unsigned int first = audio->playEffect("se.mp3", false, 1.f, 0.f, 1.f);
    // One effect is named relative to the package root and the other by its full path; both must
    // be found.
    unsigned int second = audio->playEffect(dir.file("se.mp3"), true, 0.5f, -1.f, 0.25f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    audio->stopEffect(second);
    audio->pauseAllEffects();
    audio->resumeAllEffects();

    std::vector<engine::AudioRecord> records = audio->getRecords();
    // Two plays, one stop, one pause and one resume, so index 1 is the second effect with its
    // unusual arguments.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1].operation, "playEffect");
    EXPECT_TRUE(records[1].loop);
    EXPECT_FLOAT_EQ(records[1].pitch, 0.5f);
    EXPECT_FLOAT_EQ(records[1].pan, -1.f);
    EXPECT_FLOAT_EQ(records[1].gain, 0.25f);
    EXPECT_EQ(records[2].operation, "stopEffect");
    EXPECT_EQ(records[2].id, second);
    EXPECT_EQ(records[3].operation, "pauseAllEffects");
}

TEST_F(AudioTest, MissingFilesAreLoggedAndSkipped)
{
    Audio::init(true);
    Audio* audio = Audio::getInstance();
    engine::LogCapture capture;
    audio->playBackgroundMusic("sound/bgm/none.mp3", true);
    // An id of 0 means nothing was started, which is why real ids are checked against 0 elsewhere.
    EXPECT_EQ(audio->playEffect(dir.file("sound/se/none.mp3")), 0u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->getRecords().empty());
    EXPECT_TRUE(capture.contains("none.mp3"));
}

TEST_F(AudioTest, MixerPlaysWavDataBehindAnMp3Name)
{
    // SDL's "dummy" audio driver opens without hardware.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Audio::init(false);
    Audio* audio = Audio::getInstance();
    if (audio->isRecording())
        GTEST_SKIP() << "no SDL audio driver could be opened here";
    audio->playBackgroundMusic("bgm.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    EXPECT_NE(audio->playEffect("se.mp3", true, 1.f, 0.5f, 0.5f), 0u);
    std::ofstream(dir.file("noise.mp3"), std::ios::binary) << "not a sound at all";
    // Capturing starts after the good effect has played, so the line found must come from the
    // undecodable file.
    engine::LogCapture capture;
    EXPECT_EQ(audio->playEffect("noise.mp3"), 0u);
    EXPECT_TRUE(capture.contains("noise.mp3"));
    EXPECT_TRUE(audio->getRecords().empty());
}
