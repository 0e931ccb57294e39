#pragma once

#include <string>

// Music and effects from the resource tree's "sound/bgm/" and "sound/se/"; music falls back to
// the packaged "sound/bgm/". The running track's name is kept in the settings key "CurrentBGM".
class Sound {
public:
    Sound() = delete;

    static void preload();
    // Loops the named track unless it already plays.
    static void playBGM(const std::string& name);
    static void pauseBGM();
    static void resumeBGM();
    // Plays the named effect once.
    static void playSE(const std::string& name);
    static void pauseSE();
    static void resumeSE();
    static void switchBGM(bool on);
    static void switchSE(bool on);
};
