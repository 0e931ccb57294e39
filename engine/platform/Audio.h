#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;

// One call the recording backend received (headless runs, tests).
struct AudioRecord {
    std::string operation; // "playMusic", "stopMusic", "playEffect", "stopEffect", ...
    std::string path;      // as given; empty for calls without a file
    bool loop = false;
    float pitch = 1.f;
    float pan = 0.f;
    float gain = 1.f;
    unsigned int id = 0;   // effect id, when the call has one
};

// Music (one track) and sound effects. Files are found through FileUtils and loaded by
// content, whatever their extension says; a missing file is logged and nothing plays.
class Audio {
public:
    static Audio* getInstance();
    // Picks the backend: headless, or no audio device, records calls instead of playing.
    // Calling it again replaces the backend (everything playing stops).
    static void init(bool headless);
    static void end();

    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while a track is loaded and playing or paused.
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume); // 0..1
    float getBackgroundMusicVolume() const;

    // 0 when nothing could be played.
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.f,
                            float pan = 0.f, float gain = 1.f);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume); // 0..1
    float getEffectsVolume() const;

    // True with the recording backend.
    bool isRecording() const;
    // Calls the recording backend received, in order; empty with a real device.
    std::vector<AudioRecord> getRecords() const;
    void clearRecords();
    // Path of the track playing or paused ("" when none).
    std::string getBackgroundMusicPath() const;

private:
    Audio();
    ~Audio();
    std::unique_ptr<AudioBackend> mBackend;
    float mMusicVolume = 1.f;
    float mEffectsVolume = 1.f;
    std::string mMusicPath;
};

} // namespace engine
