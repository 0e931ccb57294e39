#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

// What the continue offers of both battle scenes are built from: the stored diamonds, the
// frame's title with the diamond count beside it, and the popup's labels and buttons.
class ContinueOffer {
public:
    ContinueOffer() = delete;

    // `user_parameter.diamond` of row 1; 0 without the row.
    static int storedDiamonds();
    // Outlined popup text in `parent`, left- and top-aligned, anchored by `anchor` at `at`.
    static engine::Label* addLabel(
        engine::Node* parent, const std::string& text, float size, const engine::Vec2& anchor, const engine::Vec2& at);
    // A one-picture button named `name` in `parent`; `onEnded` runs on the touch-ended phase.
    static engine::ui::Button* addButton(engine::Node* parent, const std::string& name, const std::string& picture,
        const engine::Vec2& at, const std::function<void()>& onEnded);
    // The title (size 28, yellow) at (0.09, 0.82) of the frame and, at (0.79, the title's
    // height), the jewel "diamondBG" holding the count "diamond" at `countX` of its width.
    // Returns the jewel.
    static engine::Sprite* addHeading(engine::Sprite* frame, const std::string& title, int count, float countX);
};
