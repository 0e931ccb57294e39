#pragma once

#include <functional>
#include <string>

namespace engine {
class Layer;
class Node;
} // namespace engine

namespace ss {
class Player;
}

// The pieces both gacha presentations are made of: the full-screen touch layer, the skip
// picture, the once-played gacha animations chosen by rarity, and the reveal of a character
// with its rarity picture, its "win" then "stay" animation and its hidden info panel.
class GachaReveal {
public:
    GachaReveal() = delete;

    static constexpr float GACHA_STEP = 1.5f;
    // Frames after which the start and the opening count as done.
    static constexpr int START_FRAMES = 300;
    static constexpr int OPENING_FRAMES = 100;

    // "ss_gacha/ball1" .. for rarities 1 to 6; "" for any other.
    static std::string ballAnimation(int rarity);
    static std::string openingAnimation(int rarity);

    // A plain layer of the visible size added to owner first, which takes every touch and
    // runs onEnded at its end.
    static engine::Layer* addTouchLayer(engine::Node* owner, const std::function<void()>& onEnded);
    // "txt_gachaskip.png" named "gachaSkippable" at (0.5 w, 0.03 h); one already there is
    // replaced, so the picture lies above everything added before.
    static void addSkipPicture(engine::Node* owner);
    // Registers file and adds a player of its data key at the centre of the visible area,
    // playing anime once at the gacha step. onEnd (when given) runs when the play ends.
    static ss::Player* addOnce(engine::Node* parent, const std::string& file, const std::string& anime,
        const std::string& name, const std::function<void(ss::Player*)>& onEnd = nullptr);
    // The reveal, into parent: the effect "se_gacha_get_<rarity>", "rare<rarity>.png", the
    // character playing "win" (onWinEnd at its end) and the hidden panel "frameMoreDetail".
    static void reveal(engine::Node* parent, int charaId, int level, int rarity,
        const std::function<void(ss::Player*)>& onWinEnd, const std::function<void()>& onInfo);
    // The character's "stay" loop, after its "win".
    static void playStay(ss::Player* player);
    // Shows the panel "frameMoreDetail" of parent when it is hidden.
    static void showPanel(engine::Node* parent);
};
