/*
 * The interface that lets Audio drive a real device or a recorder without knowing which. Audio
 * owns the backend through this type and hands it volumes already clamped to 0..1.
 */
#pragma once

#include "engine/platform/Audio.h"

#include <string>
#include <vector>

namespace engine {

// What Audio asks of a backend. Paths are already resolved to existing files.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Returns an id for stopEffect, or 0 when nothing started.
    virtual unsigned int playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    // These three defaults suit a backend that plays sound; AudioRecorder overrides them.
    virtual std::vector<AudioRecord> records() const { return {}; }
    virtual void clearRecords() {}
    virtual bool isRecording() const { return false; }
};

} // namespace engine
