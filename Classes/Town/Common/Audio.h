#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace kesh {

// The town's music and effects, by names relative to <writable>/resource/town. Unlike the
// main game's Sound it remembers no track: every call goes to the audio player.
class Audio : public engine::Node {
public:
    static Audio* getInstance();
    ~Audio() override;
    bool init() override;

    void playBgm(const std::string& name);
    void playBgm(const std::string& name, bool loop);
    void pauseBgm();
    void resumeBgm();
    void stopBgm();
    void playEffect(const std::string& name);
    // Every town button and close action starts with it.
    void playTapEffect();
    void playEffectWithId(const std::string& name);
    void stopSe();

private:
    Audio() = default;
    static std::string path(const std::string& name);

    static Audio* sInstance;
    unsigned int mEffectId = 0;
};

} // namespace kesh
