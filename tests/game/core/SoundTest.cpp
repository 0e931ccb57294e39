// Music and effects through the recording audio backend: which file plays, the fallback to the
// packaged music, and the "CurrentBGM" memory that keeps a running track undisturbed.
#include "CoreFixture.h"

#include "Sound.h"
#include "support/RenameWatch.h"
#include "UD.h"

#include "engine/platform/Audio.h"

#include <vector>

namespace {

// Puts the package root inside the writable directory, so a test decides with addDownloaded and
// addPackaged which copies of a track exist. Expected paths come from downloaded and packaged,
// which must build the same locations as the two add helpers.
class SoundFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        engine::FileUtils::getInstance()->setPackageRoot(writable() + "package/");
        engine::FileUtils::getInstance()->createDirectory(writable() + "package/");
        engine::Audio::init(true);
    }
    void TearDown() override { engine::Audio::end(); }

    std::string downloaded(const std::string& name) const { return writable() + "resource/sound/bgm/" + name + ".mp3"; }
    std::string packaged(const std::string& name) const { return writable() + "package/sound/bgm/" + name + ".mp3"; }
    // Three bytes are enough, because the tests compare the path handed to the backend and not
    // decoded sound.
    void addDownloaded(const std::string& name) const { writeFile("resource/sound/bgm/" + name + ".mp3", "ID3"); }
    void addPackaged(const std::string& name) const { writeFile("package/sound/bgm/" + name + ".mp3", "ID3"); }

    static engine::Audio* audio() { return engine::Audio::getInstance(); }
    // "operation path" for each call the backend received since the last clear.
    static std::vector<std::string> calls()
    {
        std::vector<std::string> lines;
        // Operations without a path stay bare, so a track change reads as "stopMusic" followed by
        // "playMusic <path>". Comparing whole lists therefore checks the order and the absence of
        // extra calls too.
        for (const auto& record : audio()->getRecords())
            lines.push_back(record.path.empty() ? record.operation : record.operation + " " + record.path);
        return lines;
    }
};

TEST_F(SoundFixture, MusicFromTheResourceTreeLoopsAndIsRemembered)
{
    // Both copies exist, so the expected path shows that the downloaded one wins over the packaged
    // one.
    addDownloaded("bgm_back");
    addPackaged("bgm_back");
    Sound::playBGM("bgm_back");
    EXPECT_EQ(calls(), std::vector<std::string> { "playMusic " + downloaded("bgm_back") });
    ASSERT_FALSE(audio()->getRecords().empty());
    EXPECT_TRUE(audio()->getRecords().back().loop);
    EXPECT_EQ(UD::loadString("CurrentBGM"), "bgm_back");
}

TEST_F(SoundFixture, MusicMissingFromTheResourceTreeComesFromThePackage)
{
    addPackaged("stage/bgm_stage_3");
    Sound::playBGM("stage/bgm_stage_3");
    EXPECT_EQ(calls(), std::vector<std::string> { "playMusic " + packaged("stage/bgm_stage_3") });
    EXPECT_TRUE(audio()->getRecords().back().loop);
}

TEST_F(SoundFixture, TheRunningTrackIsLeftUndisturbed)
{
    addDownloaded("bgm_back");
    Sound::playBGM("bgm_back");
    // Drops the first playMusic, so an empty list proves that the repeated call neither stopped
    // nor restarted the track.
    audio()->clearRecords();
    Sound::playBGM("bgm_back");
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(SoundFixture, AnotherTrackStopsTheRunningOneFirst)
{
    addDownloaded("bgm_back");
    addDownloaded("bgm_fever");
    Sound::playBGM("bgm_back");
    audio()->clearRecords();
    Sound::playBGM("bgm_fever");
    EXPECT_EQ(calls(), (std::vector<std::string> { "stopMusic", "playMusic " + downloaded("bgm_fever") }));
    EXPECT_EQ(UD::loadString("CurrentBGM"), "bgm_fever");
}

TEST_F(SoundFixture, RememberedNameWithNothingPlayingStartsTheTrackAgain)
{
    // "CurrentBGM" survives a restart of the app, the music does not.
    UD::saveString("CurrentBGM", "bgm_back");
    addDownloaded("bgm_back");
    // The watch starts after the name was saved above, so take() counts only writes caused by
    // playBGM.
    testsupport::RenameWatch watch(writable(), "UserDefault.xml");
    ASSERT_TRUE(watch.isWatching());
    Sound::playBGM("bgm_back");
    // There is no stopMusic here, since nothing was playing. A matching name alone must not
    // suppress the start; the track must also be running.
    EXPECT_EQ(calls(), std::vector<std::string> { "playMusic " + downloaded("bgm_back") });
    EXPECT_EQ(watch.take(), 0) << "the file already names the track: nothing to write";
}

TEST_F(SoundFixture, ClearedNameRestartsTheSameTrack)
{
    addDownloaded("bgm_back");
    Sound::playBGM("bgm_back");
    UD::saveString("CurrentBGM", ""); // what the home screen does before the town
    audio()->clearRecords();
    Sound::playBGM("bgm_back");
    // The music is still running when its name is cleared, so unlike after a restart of the app it
    // is stopped before it starts again.
    EXPECT_EQ(calls(), (std::vector<std::string> { "stopMusic", "playMusic " + downloaded("bgm_back") }));
}

TEST_F(SoundFixture, TrackFoundNowhereIsStillRememberedAndNothingPlays)
{
    addDownloaded("bgm_back");
    Sound::playBGM("bgm_back");
    audio()->clearRecords();
    Sound::playBGM("bgm_boss_2");
    // The old track stops even though no file replaces it, so silence follows instead of the wrong
    // music.
    EXPECT_EQ(calls(), std::vector<std::string> { "stopMusic" });
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(UD::loadString("CurrentBGM"), "bgm_boss_2");
}

TEST_F(SoundFixture, EffectsPlayOnceFromTheResourceTreeOnly)
{
    writeFile("resource/sound/se/puzzle/erase.mp3", "ID3");
    writeFile("package/sound/se/se_touch.mp3", "ID3");
    Sound::playSE("puzzle/erase");
    Sound::playSE("se_touch"); // no packaged fallback for effects
    // One entry for two playSE calls: "se_touch" exists only in the package and stays silent. The
    // assertion is fatal because front() below needs a record.
    ASSERT_EQ(calls(), std::vector<std::string> { "playEffect " + writable() + "resource/sound/se/puzzle/erase.mp3" });
    const engine::AudioRecord effect = audio()->getRecords().front();
    EXPECT_FALSE(effect.loop);
    EXPECT_FLOAT_EQ(effect.pitch, 1.0f);
    EXPECT_FLOAT_EQ(effect.pan, 0.0f);
    EXPECT_FLOAT_EQ(effect.gain, 1.0f);
}

TEST_F(SoundFixture, PauseResumeAndSwitchesReachThePlayer)
{
    Sound::preload();
    Sound::pauseBGM();
    Sound::pauseSE();
    Sound::resumeBGM();
    Sound::resumeSE();
    // The list begins with pauseMusic, so preload must not send any recorded call to the backend.
    EXPECT_EQ(
        calls(), (std::vector<std::string> { "pauseMusic", "pauseAllEffects", "resumeMusic", "resumeAllEffects" }));
    // The switches act through the volume: off is 0 and on brings back the full 1.
    Sound::switchBGM(false);
    Sound::switchSE(false);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    Sound::switchBGM(true);
    Sound::switchSE(true);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
}

TEST_F(SoundFixture, NamesLeavingTheSoundFoldersAreRefused)
{
    // The file really exists where "../../../secret" leads: from resource/sound/bgm/ three steps
    // up is the writable directory. The names must therefore be refused for their form, not
    // because a file is missing.
    writeFile("secret.mp3", "ID3");
    addDownloaded("bgm_back");
    Sound::playBGM("bgm_back");
    audio()->clearRecords();
    for (const char* name : { "../../../secret", "stage/../../../../secret", "..", "/etc/secret" }) {
        SCOPED_TRACE(name);
        Sound::playBGM(name);
        Sound::playSE(name);
        EXPECT_TRUE(calls().empty());
        // A refused name changes nothing, whereas a well-formed name without a file stops the
        // music and is remembered.
        EXPECT_EQ(UD::loadString("CurrentBGM"), "bgm_back");
    }
    // Dots inside a name are fine.
    addDownloaded("stage/bgm..stage_1");
    Sound::playBGM("stage/bgm..stage_1");
    // Only the last call is compared, because bgm_back is still running and its stopMusic comes
    // first.
    EXPECT_EQ(calls().back(), "playMusic " + downloaded("stage/bgm..stage_1"));
}

} // namespace
