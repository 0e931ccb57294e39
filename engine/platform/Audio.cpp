/*
 * Game-facing sound control that resolves file names, keeps the volumes and forwards the rest to
 * one backend, either the real mixer or a recorder. The volumes live here rather than in the
 * backend, so they survive when init swaps it. Missing files stop here and do not reach the
 * backend.
 */
#include "engine/platform/Audio.h"

#include "engine/base/Log.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/AudioRecorder.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>

namespace engine {
namespace {

Audio* gAudio = nullptr;

} // namespace

Audio::Audio() : mBackend(std::make_unique<AudioRecorder>()) {}
Audio::~Audio() = default;

Audio* Audio::getInstance()
{
    // Until init picks a backend, calls are recorded.
    if (!gAudio)
        gAudio = new Audio();
    return gAudio;
}

void Audio::init(bool headless)
{
    Audio* audio = getInstance();
    // The old backend goes first, so a previous mixer closes the device before a new one opens it.
    audio->mBackend.reset();
    audio->mMusicPath.clear();
    if (!headless)
        audio->mBackend = AudioMixer::open();
    if (!audio->mBackend)
        audio->mBackend = std::make_unique<AudioRecorder>();
    // A new backend knows nothing of the volumes set earlier. The recorder logs these two calls,
    // so the records are cleared afterwards to begin empty.
    audio->mBackend->setMusicVolume(audio->mMusicVolume);
    audio->mBackend->setEffectsVolume(audio->mEffectsVolume);
    audio->mBackend->clearRecords();
}

void Audio::end()
{
    // Pointers from getInstance dangle after this. The next getInstance builds a fresh object with
    // a recorder and both volumes back at 1.
    delete gAudio;
    gAudio = nullptr;
}

void Audio::playBackgroundMusic(const std::string& path, bool loop)
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // Returning here leaves a track that is already playing untouched.
    if (full.empty() || !FileUtils::getInstance()->isFileExist(full)) {
        log("Audio: music %s not found", path.c_str());
        return;
    }
    // The backend gets the resolved path, while the caller's own spelling is remembered for
    // getBackgroundMusicPath.
    if (mBackend->playMusic(full, loop))
        mMusicPath = path;
}

void Audio::stopBackgroundMusic()
{
    mBackend->stopMusic();
    mMusicPath.clear();
}

void Audio::pauseBackgroundMusic() { mBackend->pauseMusic(); }
void Audio::resumeBackgroundMusic() { mBackend->resumeMusic(); }
bool Audio::isBackgroundMusicPlaying() const { return mBackend->isMusicPlaying(); }

void Audio::setBackgroundMusicVolume(float volume)
{
    // Out-of-range values are clamped before they are stored, so 1.5 reads back as 1.
    mMusicVolume = std::clamp(volume, 0.f, 1.f);
    mBackend->setMusicVolume(mMusicVolume);
}

float Audio::getBackgroundMusicVolume() const { return mMusicVolume; }

unsigned int Audio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty() || !FileUtils::getInstance()->isFileExist(full)) {
        log("Audio: effect %s not found", path.c_str());
        return 0;
    }
    return mBackend->playEffect(full, loop, pitch, pan, gain);
}

void Audio::stopEffect(unsigned int id) { mBackend->stopEffect(id); }
void Audio::stopAllEffects() { mBackend->stopAllEffects(); }
void Audio::pauseAllEffects() { mBackend->pauseAllEffects(); }
void Audio::resumeAllEffects() { mBackend->resumeAllEffects(); }

void Audio::setEffectsVolume(float volume)
{
    mEffectsVolume = std::clamp(volume, 0.f, 1.f);
    mBackend->setEffectsVolume(mEffectsVolume);
}

float Audio::getEffectsVolume() const { return mEffectsVolume; }

bool Audio::isRecording() const { return mBackend->isRecording(); }
std::vector<AudioRecord> Audio::getRecords() const { return mBackend->records(); }
void Audio::clearRecords() { mBackend->clearRecords(); }

std::string Audio::getBackgroundMusicPath() const
{
    // A track that ends by itself does not clear mMusicPath, so the backend is asked whether it
    // still counts as playing.
    return mBackend->isMusicPlaying() ? mMusicPath : "";
}

} // namespace engine
