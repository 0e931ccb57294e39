#pragma once

#include <string>

namespace engine {
class Node;
}

namespace engine::testing {

// The scene tree as text, one line per node in draw order, two spaces of indent per depth:
//   Sprite name="bg" tag=-1 z=0 pos=(320,568) visible texture="splash.png"
// The last field is the node's own dump detail (texture, text; line breaks written as \n),
// absent when it has none;
// "hidden" replaces "visible" for a node whose own flag is off.
class SceneDump {
public:
    static std::string dump(const Node* root);
    static std::string line(const Node* node);
};

} // namespace engine::testing
