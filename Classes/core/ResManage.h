#pragma once

#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
}

// The start-up hub between the splash and the game: the splash picture again, the music, the
// resource updater above it, and then the way on: the opening on a first run, the login-bonus
// board when a bonus is due, otherwise the home screen.
class ResManage : public engine::Layer {
public:
    // Scene named "ResManage" holding one ResManage.
    static engine::Scene* createScene();
    static ResManage* create();

    void onEnter() override;
    bool init() override;

    // Called by ResServer once the check and the agreement are settled.
    void gotoNext();
    void setCoinAndDiamondAndCrystal();
    // Adds the day pictures and stamps; today's table row, empty when the table has none.
    std::vector<std::string> setLoginBonus();
    // Rebuilds the start-up screen 1.0 s later (after the network-error popup).
    void retry();

    static int stoi(const std::string& text);

    // The settings keys of the last claim recorded with its reward, when the start that paid
    // it ended before they were written; judged before any new day.
    static void restoreReceivedKeys();

    // Day of the table shown as today for a stored count of days received: 1 after a reset
    // or the table's last day, otherwise the next day.
    static int todayFor(int received, int rows);

    static constexpr int TAG_SPLASH = 116;
    static constexpr int TAG_BOARD_BG = 115;
    static constexpr int TAG_COIN_FRAME = 108;
    static constexpr int TAG_DIAMOND_FRAME = 109;
    static constexpr int TAG_CRYSTAL_FRAME = 134;

protected:
    ResManage() = default;

private:
    void claim(int day, int kind, int amount, int judged);
};
