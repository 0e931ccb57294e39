#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The battles' message box: "box_comment_620.png" across the top of the screen holding one
// outlined line, at z-order 100. Each battle scene keeps it at its own height.
class CommentBox {
public:
    CommentBox() = delete;

    // Of the visible height: the live battle's box, and the older battle's, lower.
    static constexpr float FIGHT_HEIGHT = 0.97f;
    // An action's name in the live battle: just under the header row, whose buttons stay in
    // sight and take their presses while it shows.
    static constexpr float FIGHT_ACTION_HEIGHT = 0.9f;
    static constexpr float BATTLE_HEIGHT = 0.9f;

    // `text` in a box named "commentBox" (its label "comment") on `layer`, gone after 1.5 s.
    static engine::Sprite* show(engine::Node* layer, const std::string& text, float height);
    // The same box staying until the scene goes (an ending's message).
    static engine::Sprite* showLasting(engine::Node* layer, const std::string& text, float height, int tag = -1);
    // The story victory's banner "txt_stageclear.png" fading in above everything but overlays.
    static void showStageClear(engine::Node* layer);
    // `rising` (a drop's picture) runs its rise; the box with `text` follows once it is gone.
    static void showAfterRise(engine::Node* layer, engine::Node* rising, const std::string& text, float height);
};
