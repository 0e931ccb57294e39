/*
 * Stands in for a sound device by appending one record per call and tracking whether music counts
 * as playing. Each method first calls record, then fills in further fields on the newest entry.
 * Clearing the records leaves the playing state and the id counter alone.
 */
#include "engine/platform/AudioRecorder.h"

namespace engine {

void AudioRecorder::record(const std::string& operation, const std::string& path, unsigned int id)
{
    AudioRecord entry;
    entry.operation = operation;
    entry.path = path;
    entry.id = id;
    mRecords.push_back(entry);
}

bool AudioRecorder::playMusic(const std::string& fullPath, bool loop)
{
    record("playMusic", fullPath);
    mRecords.back().loop = loop;
    // Nothing here ends a track by itself, so even one that does not loop counts as playing until
    // stopMusic.
    mMusicLoaded = true;
    return true;
}

void AudioRecorder::stopMusic()
{
    record("stopMusic");
    mMusicLoaded = false;
}

void AudioRecorder::pauseMusic() { record("pauseMusic"); }

void AudioRecorder::resumeMusic() { record("resumeMusic"); }

void AudioRecorder::setMusicVolume(float volume)
{
    record("setMusicVolume");
    // Volume calls carry their value in the gain field.
    mRecords.back().gain = volume;
}

unsigned int AudioRecorder::playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain)
{
    unsigned int id = mNextId++;
    record("playEffect", fullPath, id);
    // Valid only until the next record call, since growing the vector may move its entries.
    AudioRecord& entry = mRecords.back();
    entry.loop = loop;
    entry.pitch = pitch;
    entry.pan = pan;
    entry.gain = gain;
    mEffects[id] = false;
    return id;
}

void AudioRecorder::stopEffect(unsigned int id)
{
    // Recorded even when the id is unknown; the erase then does nothing.
    record("stopEffect", "", id);
    mEffects.erase(id);
}

void AudioRecorder::stopAllEffects()
{
    record("stopAllEffects");
    mEffects.clear();
}

void AudioRecorder::pauseAllEffects()
{
    record("pauseAllEffects");
    for (auto& [id, paused] : mEffects)
        paused = true;
}

void AudioRecorder::resumeAllEffects()
{
    record("resumeAllEffects");
    for (auto& [id, paused] : mEffects)
        paused = false;
}

void AudioRecorder::setEffectsVolume(float volume)
{
    record("setEffectsVolume");
    mRecords.back().gain = volume;
}

} // namespace engine
