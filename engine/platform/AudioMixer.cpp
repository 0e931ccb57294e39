/*
 * Plays music and effects through SDL_mixer, whose functions are reached through a table filled
 * from the shared library at run time. open loads the library, starts SDL audio and opens the
 * device, in that order, and the destructor undoes the last two. Music streams from a buffer that
 * must outlive it, while effects are decoded once per path and cached. Each effect gets an id
 * mapped to its mixer channel, and the gain per channel is kept so that a later volume change can
 * be applied to it.
 */
#include "engine/platform/AudioMixer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SharedLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {
namespace {

// Maps 0..1 to SDL_mixer's 0..128, where adding 0.5 rounds to the nearest step: 0.7 gives 89.6,
// then 90.1, hence 90.
int mixerVolume(float volume)
{
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

// SDL_mixer and the codecs it brings are loaded only when a window run opens the device.
struct MixerCalls {
    // decltype takes each signature from the header without calling or linking the function, so a
    // pointer can't drift from its declaration.
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_LoadMUS_RW) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&Mix_LoadWAV_RW) loadChunk = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_SetPanning) setPanning = nullptr;
};

// Null (logged) when SDL_mixer cannot be loaded.
const MixerCalls* mixer()
{
    std::string why;
    const MixerCalls* loaded = SharedLibrary::loadOnce<MixerCalls>(
        "Audio", "libSDL2_mixer-2.0.so.0",
        [](SharedLibrary& library, MixerCalls& calls) {
            library.bind(calls.openAudio, "Mix_OpenAudio");
            library.bind(calls.allocateChannels, "Mix_AllocateChannels");
            library.bind(calls.closeAudio, "Mix_CloseAudio");
            library.bind(calls.loadMusic, "Mix_LoadMUS_RW");
            library.bind(calls.freeMusic, "Mix_FreeMusic");
            library.bind(calls.playMusic, "Mix_PlayMusic");
            library.bind(calls.haltMusic, "Mix_HaltMusic");
            library.bind(calls.pauseMusic, "Mix_PauseMusic");
            library.bind(calls.resumeMusic, "Mix_ResumeMusic");
            library.bind(calls.playingMusic, "Mix_PlayingMusic");
            library.bind(calls.volumeMusic, "Mix_VolumeMusic");
            library.bind(calls.loadChunk, "Mix_LoadWAV_RW");
            library.bind(calls.freeChunk, "Mix_FreeChunk");
            library.bind(calls.playChannel, "Mix_PlayChannel");
            library.bind(calls.haltChannel, "Mix_HaltChannel");
            library.bind(calls.pause, "Mix_Pause");
            library.bind(calls.resume, "Mix_Resume");
            library.bind(calls.volume, "Mix_Volume");
            library.bind(calls.setPanning, "Mix_SetPanning");
        },
        [](MixerCalls&) { return true; }, &why);
    // The reason is stored as SDL's error, so open can log it with SDL_GetError like its other
    // failures.
    if (!loaded)
        SDL_SetError("SDL_mixer is not available: %s", why.c_str());
    return loaded;
}

} // namespace

std::unique_ptr<AudioMixer> AudioMixer::open()
{
    const MixerCalls* mix = mixer();
    if (!mix) {
        log("Audio: no audio device (%s), sounds are recorded only", SDL_GetError());
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s), sounds are recorded only", SDL_GetError());
        return nullptr;
    }
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Mix_GetError is a macro for SDL_GetError, so it needs no entry in the table. The message
        // is logged before SDL_QuitSubSystem undoes the step that had succeeded.
        log("Audio: no audio device (%s), sounds are recorded only", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // At most 32 effects sound at once; with every channel busy, playEffect logs and returns 0.
    mixer()->allocateChannels(32);
    return std::unique_ptr<AudioMixer>(new AudioMixer());
}

AudioMixer::~AudioMixer()
{
    // Channels fall silent before their chunks are freed, and everything is freed while the mixer
    // is still open.
    mixer()->haltChannel(-1);
    releaseMusic();
    for (auto& [path, chunk] : mChunks)
        mixer()->freeChunk(static_cast<Mix_Chunk*>(chunk));
    mixer()->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::releaseMusic()
{
    if (mMusic) {
        mixer()->haltMusic();
        // The music must be freed before mMusicData is cleared, because it reads from that buffer
        // as it plays.
        mixer()->freeMusic(static_cast<Mix_Music*>(mMusic));
        mMusic = nullptr;
    }
    mMusicData.clear();
}

bool AudioMixer::playMusic(const std::string& fullPath, bool loop)
{
    // The old track is released first, so a failed load leaves silence rather than the previous
    // music.
    releaseMusic();
    mMusicData = FileUtils::getInstance()->getDataFromFile(fullPath);
    SDL_RWops* rw = SDL_RWFromConstMem(mMusicData.data(), static_cast<int>(mMusicData.size()));
    // The 1 makes the loader close rw whether or not it succeeds. An empty file gives a null rw
    // and ends in the failure branch.
    Mix_Music* music = rw ? mixer()->loadMusic(rw, 1) : nullptr;
    if (!music) {
        log("Audio: can't load music %s: %s", fullPath.c_str(), Mix_GetError());
        mMusicData.clear();
        return false;
    }
    mMusic = music;
    // 1 plays once, -1 forever.
    if (mixer()->playMusic(music, loop ? -1 : 1) != 0) {
        log("Audio: can't play music %s: %s", fullPath.c_str(), Mix_GetError());
        releaseMusic();
        return false;
    }
    return true;
}

// The track stays loaded after halting; the next playMusic or the destructor frees it.
void AudioMixer::stopMusic() { mixer()->haltMusic(); }
void AudioMixer::pauseMusic() { mixer()->pauseMusic(); }
void AudioMixer::resumeMusic() { mixer()->resumeMusic(); }
bool AudioMixer::isMusicPlaying() const { return mixer()->playingMusic() != 0; }
void AudioMixer::setMusicVolume(float volume) { mixer()->volumeMusic(mixerVolume(volume)); }

unsigned int AudioMixer::playEffect(const std::string& fullPath, bool loop, float /*pitch*/, float pan, float gain)
{
    // SDL_mixer has no pitch control; effects play at their own pitch.
    auto found = mChunks.find(fullPath);
    if (found == mChunks.end()) {
        std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(fullPath);
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        Mix_Chunk* chunk = rw ? mixer()->loadChunk(rw, 1) : nullptr; // copies the samples
        if (!chunk) {
            log("Audio: can't load effect %s: %s", fullPath.c_str(), Mix_GetError());
            return 0;
        }
        // Cached until the mixer is destroyed, so later changes to the file are not picked up.
        found = mChunks.emplace(fullPath, chunk).first;
    }
    // The first -1 picks a free channel. The last argument counts repeats, not plays as for music,
    // so 0 plays once and -1 loops forever.
    int channel = mixer()->playChannel(-1, static_cast<Mix_Chunk*>(found->second), loop ? -1 : 0);
    if (channel < 0) {
        log("Audio: can't play effect %s: %s", fullPath.c_str(), Mix_GetError());
        return 0;
    }
    // Kept without the effects volume, so setEffectsVolume can rescale from it: gain 0.5 at volume
    // 0.5 gives 0.25, mixer volume 32.
    mChannelGain[channel] = gain;
    mixer()->volume(channel, mixerVolume(gain * mEffectsVolume));
    // Turns pan -1..1 into a right-hand share of 0..1. Pan -0.5 gives 0.25, so left is 190 and
    // right 63; the centre gives 127 each.
    float right = (std::clamp(pan, -1.f, 1.f) + 1.f) / 2.f;
    mixer()->setPanning(channel, static_cast<Uint8>((1.f - right) * 254), static_cast<Uint8>(right * 254));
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
    mixer()->haltChannel(it->second);
    mChannels.erase(it);
}

void AudioMixer::stopAllEffects()
{
    mixer()->haltChannel(-1);
    mChannels.clear();
}

void AudioMixer::pauseAllEffects() { mixer()->pause(-1); }
void AudioMixer::resumeAllEffects() { mixer()->resume(-1); }

void AudioMixer::setEffectsVolume(float volume)
{
    mEffectsVolume = volume;
    // Covers every channel used so far, idle ones too; playEffect sets the volume again when it
    // reuses one.
    for (auto& [channel, gain] : mChannelGain)
        mixer()->volume(channel, mixerVolume(gain * volume));
}

} // namespace engine
