#pragma once

#include "Common.h"

#include "engine/base/Types.h"

#include <functional>
#include <string>

namespace engine {
class Node;
namespace ui {
class Button;
}
} // namespace engine

// An item of "item_master" as the stage list and the item book show it: its box under a
// button of its picture, black while the player owns no such item, with its id on it.
class ItemIcon {
public:
    ItemIcon() = delete;

    // The box "box/box_item_%s.png" named boxName and the button named name, both at `at` of
    // parent and scaled by scale; onTap runs after "se_touch".
    static engine::ui::Button* add(engine::Node* parent, const Common::Table& items, int row, engine::Vec2 at,
                                   float scale, float labelSize, const std::string& boxName, const std::string& name,
                                   std::function<void()> onTap);
    // Whether table `item` has a row for the id; a failed query counts as not owned.
    static bool isOwned(int itemId);
    // Tints the button's pictures, so that labels on it stay readable.
    static void tint(engine::ui::Button* button, engine::Color3B colour);
};
