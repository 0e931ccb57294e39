/*
 * Turns the town's sound names into full paths and passes them to the engine's audio player. The
 * single instance is made on first use; the one thing it remembers is the id of the last effect
 * started through playEffectWithId, which stopSe needs.
 */
#include "Town/Common/Audio.h"

#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"

namespace kesh {

Audio* Audio::sInstance = nullptr;

Audio* Audio::getInstance()
{
    if (!sInstance) {
        auto* made = new Audio();
        // After a failed init sInstance stays null, so the caller gets null and the next call
        // tries again.
        if (!made->init()) {
            engine::log("ERROR: Cound not init Audio");
            delete made;
            return nullptr;
        }
        sInstance = made;
    }
    return sInstance;
}

Audio::~Audio() = default;

// The player loads by path on every play, so there is nothing to load ahead of time.
bool Audio::init()
{
    return Node::init();
}

std::string Audio::path(const std::string& name)
{
    // The name "sound/SE_tap.mp3" becomes resource/town/sound/SE_tap.mp3 under the writable path.
    // No slash is put before "resource/", so the writable path has to end in one.
    return engine::FileUtils::getInstance()->getWritablePath() + "resource/" + "town" + "/" + name;
}

void Audio::playBgm(const std::string& name)
{
    playBgm(name, true);
}

void Audio::playBgm(const std::string& name, bool loop)
{
    engine::Audio::getInstance()->playBackgroundMusic(path(name), loop);
}

void Audio::pauseBgm()
{
    if (engine::Audio::getInstance()->isBackgroundMusicPlaying())
        engine::Audio::getInstance()->pauseBackgroundMusic();
}

void Audio::resumeBgm()
{
    engine::Audio::getInstance()->resumeBackgroundMusic();
}

void Audio::stopBgm()
{
    if (engine::Audio::getInstance()->isBackgroundMusicPlaying())
        engine::Audio::getInstance()->stopBackgroundMusic();
}

void Audio::playEffect(const std::string& name)
{
    engine::Audio::getInstance()->playEffect(path(name), false, 1.0f, 0.0f, 1.0f);
}

void Audio::playTapEffect()
{
    playEffect("sound/SE_tap.mp3");
}

void Audio::playEffectWithId(const std::string& name)
{
    // Each call overwrites the id, so stopSe reaches just the latest of these effects; those
    // started with playEffect leave no id and can't be stopped through it.
    mEffectId = engine::Audio::getInstance()->playEffect(path(name), false, 1.0f, 0.0f, 1.0f);
}

void Audio::stopSe()
{
    engine::Audio::getInstance()->stopEffect(mEffectId);
}

} // namespace kesh
