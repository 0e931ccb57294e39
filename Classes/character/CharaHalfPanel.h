#pragma once

#include <string>

namespace engine {
class Node;
}

// One half of a comparison frame (the swap's and the synthesis's): an owned character's level
// line with its maximum level, attribute mark, name, stats, figure, marks and an info button
// that lays the character's detail sheet on the screen's parent.
class CharaHalfPanel {
public:
    CharaHalfPanel() = delete;

    struct Shown {
        engine::Node* panel = nullptr; // null when the character has no row
        std::string attribute;         // "chara_master"'s attribute text
    };
    // Added to frame's left or right half under name; nothing is added for a character whose
    // row is gone.
    static Shown add(engine::Node* frame, bool left, int userCharaId, const std::string& name, engine::Node* screen);

    static constexpr float WIDTH = 312;
    static constexpr float HEIGHT = 300;
};
