#pragma once

#include "Common.h"
#include "character/LevelUpStep.h"

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <string>

namespace engine::ui {
class Button;
class Layout;
class ListView;
} // namespace engine::ui
namespace ss {
class Player;
}

// The party formation screen, "formationLayer": one slot per party member in deck order (stats,
// next-level gains, prices, marks, figure and the member's buttons), empty slots up to four,
// a currency header, the back button and the character screens' footer menu. Built anew on
// every create; screens that change the party put a new one in its place.
class FormationLayer : public engine::Layer {
public:
    static FormationLayer* create();
    ~FormationLayer() override;
    void onEnter() override;
    bool init() override;

    // Shows the formation guide's next step while it stands at 4 to 7; otherwise clears it.
    void checkTutorial();
    // The main-pause popup, when the settings say so.
    void checkMainPause();
    // The win animation has ended: the figure stands again.
    void ssCallbackWinEnd(ss::Player* player);
    // A held level-up button previews the next level after 1.0 s.
    void setBuiltResult(engine::ui::Layout* slot, int userCharaId);
    // Ends the preview; true when it was showing.
    bool unsetBuiltResult(engine::ui::Layout* slot);

    // The member swap of the member (0: fill the next free place), on the formation's parent.
    void openSwap(int userCharaId);

    static constexpr int GUIDE_TAG = 121;
    static constexpr int PREVIEW_TAG = LevelUpStep::PREVIEW_TAG;
    static constexpr int OVERLAY_Z = 109;
    // A guide moved onto the screen it explains stands above that screen's own overlays.
    static constexpr int GUIDED_Z = OVERLAY_Z + 1;
    static constexpr int PARTY_SIZE = 4;
    // A slot's stat labels; each has its difference label of the same name + "Next".
    static constexpr const char* STAT_LABELS[] = {"hpText", "attackText", "speedText", "defenseText"};

private:
    // What a member slot's level-up needs, read once when the slot is built.
    struct Member : LevelUpStep::Character {
        engine::ui::Layout* slot = nullptr;
        engine::ui::Button* levelUpButton = nullptr;
        ss::Player* figure = nullptr;
    };

    FormationLayer() = default;
    // The point (x, y) of a slot, in fractions of its size.
    static engine::Vec2 place(const engine::ui::Layout* slot, float x, float y);
    void setHeader(int members);
    engine::ui::Layout* createMemberSlot(engine::ui::ListView* list, const Common::Table& master,
                                         Common::IntMap row);
    engine::ui::Layout* createEmptySlot();
    // The level's texts of a slot: level, stats, prices, differences and the button's pictures.
    void showLevel(const Member& member, int level);
    // Shown when the member can evolve or has evolved; it reacts only while it can.
    void addEvolutionButton(engine::ui::Layout* slot, int userCharaId, const Common::IntMap& evolution);
    // Skill list, detail sheet, leader, synthesis and swap.
    void addMemberButtons(engine::ui::Layout* slot, engine::ui::ListView* list, const Common::IntMap& row);
    void addLevelUpButton(Member& member);

    void changeLeader(int userCharaId, engine::ui::ListView* list, engine::Node* icon, engine::ui::Button* button);
    void levelUp(const Member& member);
    void back();
    // A screen opened above the formation, at z-order 109 on its parent.
    void openOnParent(engine::Node* screen);
    // The same, after a press whose guide step explains that screen: the guide goes on top of it.
    void openGuided(engine::Node* screen);
};
