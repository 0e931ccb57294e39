#pragma once

#include "Common.h"
#include "character/CharaView.h"

#include <array>

#include "engine/ui/Widget.h"

#include <functional>

namespace engine {
class Node;
namespace ui {
class Button;
}
} // namespace engine
namespace ss {
class Player;
}

// Buying one level of an owned character, and the labels a level-up panel shows of its level:
// shared by every screen with a level-up button.
class LevelUpStep {
public:
    LevelUpStep() = delete;

    // What a level-up needs, read once when its panel is built.
    struct Character {
        int id = 0;
        Common::Table levels;
        Common::Table breakthroughs;
        int evolutionCount = 0;
        int maxLevel = 0;
    };

    // How the next level's value is worked out for the gains.
    enum class NextLevel {
        Raw,         // the table's value, without evolution factors
        WithFactors, // with the character's own factors, so an evolved character gains too
    };
    // Gains of hp, attack, speed and defense from level to the next; all nothing at the maximum.
    static std::array<CharaView::Difference, 4> gains(const Character& character, int level, NextLevel next);

    // One level for its coins (and break-through diamonds), in one transaction with the level,
    // the learned skill and the level-up mission; written only while the wallet covers the price.
    // The level reached, or 0 when nothing was written.
    static int buy(const Character& character);

    // Panel labels of a level: "levelText", the four stats and their "...Next" gains on panel;
    // pictures, state and the "diamondPrice" / "coinPrice" labels of the button.
    static void showLevel(engine::Node* panel, engine::ui::Button* button, const Character& character, int level,
                          NextLevel next);
    // Shows the four gains in place of the stats, or the stats again.
    static void showGains(engine::Node* panel, bool gains);

    // The win animation once, back to standing through onWinEnd, and the "txt_lvupfin.png"
    // caption at the figure's x and the hp label's height.
    static void celebrate(engine::Node* panel, ss::Player* figure, std::function<void(ss::Player*)> onWinEnd);

    // The level-up button, "btn_lvup.png" until showLevel, with its "diamondPrice" and
    // "coinPrice" labels. It plays no "se_touch": the level-up has its own effect.
    static engine::ui::Button* createButton();
    // The press of a level-up button: down starts the preview, a cancel ends it, a release
    // ends a shown preview or else buys (endPreview tells which).
    static void onPress(engine::ui::Widget::TouchEventType type, const std::function<void()>& startPreview,
                        const std::function<bool()>& endPreview, const std::function<void()>& levelUp);
    // The held preview on screen (action tag 125): the gains replace the stats after 1.0 s.
    static void startPreview(engine::Node* screen, engine::Node* panel);
    // Stops a pending preview; true when the gains were showing, which then go.
    static bool endPreview(engine::Node* screen, engine::Node* panel);
    // After the win animation the figure stands again.
    static void stand(ss::Player* figure);

    static constexpr int PREVIEW_TAG = 125;
    static constexpr const char* STAT_LABELS[] = {"hpText", "attackText", "speedText", "defenseText"};
};
