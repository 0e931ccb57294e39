#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
class ProgressTimer;
namespace ui {
class Button;
}
} // namespace engine

// The battle's text and button style.
class FightWidgets {
public:
    FightWidgets() = delete;

    // Text in the battle font outlined in its brown; a box when `box` is not zero.
    static engine::Label* label(const std::string& text, float size, int outline,
                                const engine::Size& box = engine::Size(0, 0),
                                engine::TextHAlignment align = engine::TextHAlignment::LEFT);
    // A button with one picture for normal and pressed; `onEnded` runs on the touch-ended phase.
    // A horizontal bar of `picture` filling from the left, with `overlay` above it, both centred
    // in `frame`; the bar is named `name`.
    static engine::ProgressTimer* bar(engine::Node* frame, const std::string& picture, const std::string& overlay,
                                      const std::string& name, float percent);
    // The animation file of set `id` ("ss/chara/chara%s/chara%s.ssbp").
    static std::string animationFile(const std::string& id);
    // Animation `name` of the party member in `slot` ("chara<SSID>/<name>").
    static std::string memberAnimation(int slot, const char* name);
    // The battle's message box with `text` at (0.5, `heightShare`) of the visible size on
    // `layer`, gone after 1.5 s.
    static engine::Node* commentBox(engine::Node* layer, const std::string& text, float heightShare);
    static engine::ui::Button* button(const std::string& picture, const std::string& disabled,
                                      const std::function<void()>& onEnded);
};
