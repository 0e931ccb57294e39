#include "engine/platform/AudioMixer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {
namespace {

int mixerVolume(float volume)
{
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

} // namespace

std::unique_ptr<AudioMixer> AudioMixer::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s), sounds are recorded only", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: no audio device (%s), sounds are recorded only", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(32);
    return std::unique_ptr<AudioMixer>(new AudioMixer());
}

AudioMixer::~AudioMixer()
{
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& [path, chunk] : mChunks)
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::releaseMusic()
{
    if (mMusic) {
        Mix_HaltMusic();
        Mix_FreeMusic(static_cast<Mix_Music*>(mMusic));
        mMusic = nullptr;
    }
    mMusicData.clear();
}

bool AudioMixer::playMusic(const std::string& fullPath, bool loop)
{
    releaseMusic();
    mMusicData = FileUtils::getInstance()->getDataFromFile(fullPath);
    SDL_RWops* rw = SDL_RWFromConstMem(mMusicData.data(), static_cast<int>(mMusicData.size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) {
        log("Audio: can't load music %s: %s", fullPath.c_str(), Mix_GetError());
        mMusicData.clear();
        return false;
    }
    mMusic = music;
    // 1 plays once, -1 forever.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("Audio: can't play music %s: %s", fullPath.c_str(), Mix_GetError());
        releaseMusic();
        return false;
    }
    return true;
}

void AudioMixer::stopMusic() { Mix_HaltMusic(); }
void AudioMixer::pauseMusic() { Mix_PauseMusic(); }
void AudioMixer::resumeMusic() { Mix_ResumeMusic(); }
bool AudioMixer::isMusicPlaying() const { return Mix_PlayingMusic() != 0; }
void AudioMixer::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

unsigned int AudioMixer::playEffect(const std::string& fullPath, bool loop, float /*pitch*/, float pan, float gain)
{
    // SDL_mixer has no pitch control; effects play at their own pitch.
    auto found = mChunks.find(fullPath);
    if (found == mChunks.end()) {
        std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(fullPath);
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr; // copies the samples
        if (!chunk) {
            log("Audio: can't load effect %s: %s", fullPath.c_str(), Mix_GetError());
            return 0;
        }
        found = mChunks.emplace(fullPath, chunk).first;
    }
    int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(found->second), loop ? -1 : 0);
    if (channel < 0) {
        log("Audio: can't play effect %s: %s", fullPath.c_str(), Mix_GetError());
        return 0;
    }
    mChannelGain[channel] = gain;
    Mix_Volume(channel, mixerVolume(gain * mEffectsVolume));
    float right = (std::clamp(pan, -1.f, 1.f) + 1.f) / 2.f;
    Mix_SetPanning(channel, static_cast<Uint8>((1.f - right) * 254), static_cast<Uint8>(right * 254));
    // A channel is reused once its sound ends; the newest id owns it.
    for (auto it = mChannels.begin(); it != mChannels.end();) {
        if (it->second == channel)
            it = mChannels.erase(it);
        else
            ++it;
    }
    unsigned int id = mNextId++;
    mChannels[id] = channel;
    return id;
}

void AudioMixer::stopEffect(unsigned int id)
{
    auto it = mChannels.find(id);
    if (it == mChannels.end())
        return;
    Mix_HaltChannel(it->second);
    mChannels.erase(it);
}

void AudioMixer::stopAllEffects()
{
    Mix_HaltChannel(-1);
    mChannels.clear();
}

void AudioMixer::pauseAllEffects() { Mix_Pause(-1); }
void AudioMixer::resumeAllEffects() { Mix_Resume(-1); }

void AudioMixer::setEffectsVolume(float volume)
{
    mEffectsVolume = volume;
    for (auto& [channel, gain] : mChannelGain)
        Mix_Volume(channel, mixerVolume(gain * volume));
}

} // namespace engine
