#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The home screen, built anew on every visit: the first-launch grant, background and music,
// currency header, next-stage panel, command buttons, tab bar, the party on the background,
// the mission button, the home guides and the event layer.
class Main : public engine::Layer {
public:
    // A new scene named "Main" holding a new home screen.
    static engine::Scene* createScene();
    static Main* create();
    ~Main() override;
    void update(float delta) override;
    bool init() override;

    // Built in this order by init (Main.cpp, MainHeader.cpp, MainParty.cpp).
    void setBG();
    void setHeader();
    void setMissionButton();
    void setMenu();
    void setCommand();
    void setStage();
    void setUserCharacters();
    void checkTutorial();
    void setEventLayer();

    // Missions whose current level is reached but not claimed.
    static int getUnreceivedMissionRewardCount();
    // The characters of "first_chara" join behind the party, 100 coins; once per "firstGold".
    static void giveFirstLaunchGrant();

    static constexpr int BG_TAG = 115;
    static constexpr int HEADER_TAG = 55;
    static constexpr int COIN_FRAME_TAG = 108;
    static constexpr int MISSION_TAG = 109;
    static constexpr int GUIDE_TAG = 121;
    static constexpr int OVERLAY_Z = 109;
    static constexpr int MENU_Z = 103;

private:
    Main() = default;
};
