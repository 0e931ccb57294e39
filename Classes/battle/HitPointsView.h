#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {
class Node;
}

namespace ss {
class Player;
}

// What an HP change shows on either battle layer, whose combatants' nodes carry the same tags:
// the bar running to the new percent, the HP number where the bar has one, the shake and the
// floating number, and after a death the burst on the fallen one's place.
class HitPointsView {
public:
    HitPointsView() = delete;

    // Tags both battle layers give: party slot s's HP bar 10 + s and body s; enemy i's body
    // 5 + i, HP bar 20 + i and touch area 50 + i; the target mark 122.
    static constexpr int TAG_PARTY_HP = 10;
    static constexpr int TAG_ENEMY_BODY = 5;
    static constexpr int TAG_ENEMY_HP = 20;
    static constexpr int TAG_ENEMY_TOUCH = 50;
    static constexpr int TAG_TARGET_MARK = 122;

    struct Combatant {
        engine::Node* layer;
        std::map<std::string, float>& hp; // "maxHP" and "currentHP"
        bool enemy;
        int index;
        int& chosenTarget; // the scene's chosen enemy, -1 when a fallen one was it
    };

    // hitKind 0 heals, 1-4 hit (weak, ordinary, strong, critical). The new HP is stored at
    // once; `emptied` runs when the bar of a death has run out. A combatant at 0 HP, or one
    // without a bar, shows nothing and gets no `emptied`.
    static void change(const Combatant& combatant, int hitKind, int amount, const std::function<void()>& emptied);
    // Whether a fallen enemy other than `besides` still waits for its kill step: its HP is 0,
    // its body is still on the layer and its bar still runs (the kill step takes both off).
    // Enemies killed in one move empty their bars at different moments; the side is beaten
    // only after the last step.
    static bool killStepDue(const engine::Node* layer, const std::map<int, std::map<std::string, float>>& enemies,
                            int besides = -1);
    // The death's burst over `figure` at its z-order, tagged `tag`; `ended` when it has played.
    static ss::Player* burst(
        engine::Node* layer, engine::Node* figure, int tag, const std::function<void(ss::Player*)>& ended);
};
