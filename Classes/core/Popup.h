#pragma once

#include <cstdint>
#include <string>

namespace engine {
namespace ui {
class Button;
}
class LayerColor;
class Label;
class Node;
class Sprite;
} // namespace engine

// The pieces every popup is built from: the cover that keeps touches from the screen below,
// the centred frame and the outlined popup text.
class Popup {
public:
    // A black full-screen layer at opacity added to parent; it claims and swallows every touch,
    // so nothing below reacts while the popup stands.
    static engine::LayerColor* addCover(engine::Node* parent, uint8_t opacity = 128);

    // The frame picture added to parent at the centre of the visible area.
    static engine::Sprite* addFrame(engine::Node* parent, const std::string& picture);

    // Popup text in the popup font, outlined in the popup colour.
    static engine::Label* makeLabel(const std::string& text, float size);

    // The close button in the frame's top right corner: "se_touch", then the popup goes.
    static engine::ui::Button* addCloseButton(engine::Node* frame, engine::Node* popup);
};
