#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

// Parts of a loaded layout by name (direct children only; null when none has it), and the
// town's outlined labels in place of a layout's texts.
class CSUtils {
public:
    CSUtils() = delete;

    static engine::ui::Text* getTextLabel(engine::Node* node, const std::string& name);
    static engine::Label* getLabel(engine::Node* node, const std::string& name);
    static engine::Sprite* getSprite(engine::Node* node, const std::string& name);
    static engine::ui::Button* getButton(engine::Node* node, const std::string& name);
    // Puts a label in the town's font where text was (same name, place, box and alignment)
    // and removes text. With useColour the outline is the given colour; without, the outline
    // is brown and the text white. Null when text is null.
    static engine::Label* replaceLabel(
        engine::Node* parent, engine::ui::Text* text, bool useColour, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // A name of a numbered part: pattern ("ItemSprite%d") filled with k.
    static std::string numbered(const char* pattern, int k);
    // replaceLabel for the child text called name, when there is one.
    static engine::Label* replaceLabel(engine::Node* parent, const std::string& name, bool useColour);
};
