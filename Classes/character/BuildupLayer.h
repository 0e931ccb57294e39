#pragma once

#include "character/CharaGrid.h"
#include "character/LevelUpStep.h"

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}
namespace ss {
class Player;
}

// The level-up screen, "buildupLayer": currency header, the status panel "frameBuildup" of the
// character picked from the grid below it, and the footer with back, sort and the character
// screens' menu. Levels are bought one at a time on the panel's level-up button.
class BuildupLayer : public engine::Layer {
public:
    static BuildupLayer* create();
    bool init() override;

    // Builds the grid "BuilduplistView" anew.
    void setBuildupListView();
    // The win animation has ended: the figure stands again.
    void ssCallbackWinEnd(ss::Player* player);
    // A held level-up button shows the panel's gains after 1.0 s.
    void setBuiltResult(engine::Sprite* panel, int userCharaId);
    // Ends the preview; true when it was showing.
    bool unsetBuiltResult(engine::Sprite* panel);

    static constexpr int PREVIEW_TAG = LevelUpStep::PREVIEW_TAG;
    static constexpr int OVERLAY_Z = 109;

private:
    // What the panel's level-up button holds.
    struct Context : LevelUpStep::Character {
        engine::Sprite* panel = nullptr;
        engine::ui::Button* button = nullptr;
        ss::Player* figure = nullptr;
    };

    BuildupLayer() = default;
    void showPanel(const CharaGrid::Cell& cell);
    void addLevelUpButton(Context& context);
    void levelUp(const Context& context);
    void back();
};
