#pragma once

#include <string>

namespace engine {
class Node;
}

// The frame both mixing steps share: the dimming "black.png" hung from the top edge and the
// step's layout centred, 40 points low.
class MixStepFrame {
public:
    MixStepFrame() = delete;
    // The layout added to layer; null (logged) when it cannot be loaded.
    static engine::Node* build(engine::Node* layer, const std::string& csb);
    // Where a step shows an ingredient: "item/<image>.png" or "material/<image>.png".
    static std::string ingredientPicture(const std::string& id);
};
