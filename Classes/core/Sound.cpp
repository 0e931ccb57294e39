/*
 * Plays music and effects by name, after checking that the name stays inside the sound folder.
 * Music is looked for among the downloaded resources first and then in the app's own files, while
 * effects come from the downloaded ones only. The name of the current music is kept in the
 * settings, so it outlasts a restart. The remaining methods pass pause, resume and volume on to
 * the audio engine.
 */
#include "Sound.h"

#include "UD.h"

#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"

#include <string_view>

namespace {

constexpr const char* kCurrentBGM = "CurrentBGM";

// Names come partly from downloaded tables ("stage/bgm_stage_%s"): a subfolder is fine, a
// way out of the sound folder is not.
bool isSafeName(const std::string& name)
{
    // An empty name passes. Only a whole ".." component is refused, so "stage/../x" fails and
    // "a..b" does not.
    if (!name.empty() && name.front() == '/')
        return false;
    std::string_view rest(name);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        if (rest.substr(0, slash) == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

std::string resourcePath(const char* folder, const std::string& name)
{
    return engine::FileUtils::getInstance()->getWritablePath() + "resource/" + folder + name + ".mp3";
}

} // namespace

void Sound::preload()
{
}

void Sound::playBGM(const std::string& name)
{
    if (!isSafeName(name)) {
        engine::log("Sound: music name \"%s\" refused", name.c_str());
        return;
    }
    auto* audio = engine::Audio::getInstance();
    const bool current = UD::loadString(kCurrentBGM) == name;
    // Both tests are needed: after a restart the stored name may match while nothing plays, and
    // the music must then start.
    if (audio->isBackgroundMusicPlaying() && current)
        return;
    // Every start plays the last music again: the file already names it.
    if (!current)
        UD::saveString(kCurrentBGM, name);
    if (audio->isBackgroundMusicPlaying())
        audio->stopBackgroundMusic();
    const std::string downloaded = resourcePath("sound/bgm/", name);
    if (engine::FileUtils::getInstance()->isFileExist(downloaded))
        audio->playBackgroundMusic(downloaded, true);
    else
        audio->playBackgroundMusic("sound/bgm/" + name + ".mp3", true);
}

void Sound::pauseBGM()
{
    engine::Audio::getInstance()->pauseBackgroundMusic();
}

void Sound::resumeBGM()
{
    engine::Audio::getInstance()->resumeBackgroundMusic();
}

void Sound::playSE(const std::string& name)
{
    if (!isSafeName(name)) {
        engine::log("Sound: effect name \"%s\" refused", name.c_str());
        return;
    }
    engine::Audio::getInstance()->playEffect(resourcePath("sound/se/", name), false, 1.0f, 0.0f, 1.0f);
}

void Sound::pauseSE()
{
    engine::Audio::getInstance()->pauseAllEffects();
}

void Sound::resumeSE()
{
    engine::Audio::getInstance()->resumeAllEffects();
}

void Sound::switchBGM(bool on)
{
    // Switching off only mutes: the music keeps running, so switching on again continues it
    // without a new start.
    engine::Audio::getInstance()->setBackgroundMusicVolume(on ? 1.0f : 0.0f);
}

void Sound::switchSE(bool on)
{
    engine::Audio::getInstance()->setEffectsVolume(on ? 1.0f : 0.0f);
}
