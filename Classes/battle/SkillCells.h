#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

// What both battle scenes' skill windows show of one skill: its button, name and uses, and
// the detail popup that a press held for a second brings up.
class SkillCells {
public:
    SkillCells() = delete;

    static constexpr int TAG_DETAIL = 123;
    static constexpr int ACTION_DETAIL = 124;

    using Entry = std::map<std::string, std::string>;
    using Table = std::vector<std::vector<std::string>>;

    // "skill/icon_<kind>_<number>.png".
    static std::string picture(const char* kind, const std::string& number);
    // The skill's category frame as a button named "skillButton" at `at`, its icon inside.
    static engine::ui::Button* addButton(
        engine::Node* parent, const std::string& category, const std::string& icon, engine::Vec2 at);
    // The name below the button at `at`.
    static engine::Label* addName(engine::Node* parent, const Entry& skill, engine::Vec2 at);
    // Above the button: the uses left (red below one) and the word of target kind `target`.
    static engine::Label* addUses(engine::Node* parent, const Entry& skill, int target, engine::Vec2 at);
    // After 1.0 s on `layer`, `show`; a new press replaces an old one's wait.
    static void startDetailTimer(engine::Node* layer, const std::function<void()>& show);
    // The skill's popup (title, category, icon, description) on `layer`.
    static engine::Sprite* showDetail(engine::Node* layer, const Entry& skill, const Table& master);
    // Stops the wait and removes the popup; true when a popup was shown.
    static bool stopDetail(engine::Node* layer);
};
