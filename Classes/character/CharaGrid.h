#pragma once

#include "Common.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui {
class Button;
class ListView;
} // namespace ui
} // namespace engine

// The character grid of the growth screens: rows of four owned characters, each an icon over
// its rarity frame with attribute badge, level and marks. Built anew on every call; the old
// list goes by its name first.
class CharaGrid {
public:
    CharaGrid() = delete;

    // The owned characters the grids show, in the order shown ("id", "chara_id", "level",
    // "deck_number"). Every grid reads them here.
    static std::vector<Common::IntMap> records();

    struct Cell {
        Common::IntMap record;
        std::vector<std::string> master; // the "chara_master" row
        Common::IntMap evolution;
        engine::ui::Button* button = nullptr;

        std::string attribute() const;
        std::string name() const;
        int rarity() const;
        // The animation id shown, after an evolution's own.
        std::string figureId() const;
    };

    struct Options {
        std::string name;   // the list node's name on the screen
        float height = 0;   // share of the visible height
        float top = 0;      // share of the visible height
        std::function<bool(const Common::IntMap&)> keep; // null keeps every record
        std::function<void(Cell&)> decorate;             // after the marks; may be null
        std::function<void(const Cell&)> onTap;          // after "se_touch"
    };
    static engine::ui::ListView* build(engine::Node* screen, const Options& options);

    // A cell that cannot be chosen: it stays bright and lies under a black layer at 128.
    static void dim(engine::ui::Button* button);

    static constexpr float ROW_HEIGHT = 140;
    static constexpr int PER_ROW = 4;
};
