#pragma once

#include <functional>
#include <string>

namespace engine {
class Label;
class Layer;
class Node;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

// The arena's building blocks: pictures that stay in the tree when their file is missing, the
// outlined arena labels and the one-picture buttons that act on touch end.
class ArenaWidgets {
public:
    ArenaWidgets() = delete;

    // The picture, or an empty sprite (logged) when it cannot be loaded.
    static engine::Sprite* sprite(const std::string& picture);
    static engine::Label* label(const std::string& text, float size);
    // Normal and pressed show picture; onEnded runs after the effect "se_touch".
    static engine::ui::Button* button(const std::string& picture, std::function<void()> onEnded);
    // A layer of the visible size named name on parent, in place of the one before it.
    static engine::Layer* freshLayer(engine::Node* parent, const std::string& name);
    // "popup.png" at the centre of popup, with a yellow title and the message below it.
    static engine::Sprite* messageFrame(engine::Node* popup, const std::string& title, const std::string& message);
};
