#pragma once

#include "engine/platform/AudioBackend.h"

#include <map>

namespace engine {

// Plays nothing: keeps the calls and the state a real device would report.
class AudioRecorder : public AudioBackend {
public:
    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return mMusicLoaded; }
    void setMusicVolume(float volume) override;
    unsigned int playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    std::vector<AudioRecord> records() const override { return mRecords; }
    void clearRecords() override { mRecords.clear(); }
    bool isRecording() const override { return true; }

private:
    void record(const std::string& operation, const std::string& path = "", unsigned int id = 0);
    std::vector<AudioRecord> mRecords;
    bool mMusicLoaded = false; // paused counts as playing, as SDL_mixer reports it
    std::map<unsigned int, bool> mEffects; // id -> paused
    unsigned int mNextId = 1;
};

} // namespace engine
