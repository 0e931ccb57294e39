#pragma once

#include "engine/base/Types.h"

#include <string>

namespace engine {
class Node;
}

namespace engine::render {

// Whether a player could press a node of the running scene where a test or a script aims:
// at its centre, on screen, with the node and every ancestor shown, no fade running, and no
// sprite, label or colour layer drawn over that point afterwards (clear pixels aside, in the
// renderer's own order) that takes touches: a widget that would claim it, or a node with a
// listener, the drawn node itself or what it belongs to. Pictures and labels that take none
// are pressed through.
class PressCheck {
public:
    // The centre of the node's content, in world (design) coordinates.
    static Vec2 getCentre(const Node* node);
    // False with the reason in `why` (the node in the way named by its path from the scene).
    static bool isPressable(const Node* node, std::string* why = nullptr);
};

} // namespace engine::render
