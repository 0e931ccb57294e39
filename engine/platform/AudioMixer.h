#pragma once

#include "engine/platform/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// SDL2_mixer on the real audio device. Files are loaded from memory by their content.
class AudioMixer : public AudioBackend {
public:
    // Null (after one log line) when the device cannot be opened.
    static std::unique_ptr<AudioMixer> open();
    ~AudioMixer() override;

    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    unsigned int playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    AudioMixer() = default;
    void releaseMusic();

    void* mMusic = nullptr;                  // Mix_Music*
    std::vector<unsigned char> mMusicData;   // Mix_Music streams from this buffer
    std::map<std::string, void*> mChunks;    // Mix_Chunk* by path, loaded once
    std::map<unsigned int, int> mChannels;   // effect id -> mixer channel
    std::map<int, float> mChannelGain;
    float mEffectsVolume = 1.f;
    unsigned int mNextId = 1;
};

} // namespace engine
