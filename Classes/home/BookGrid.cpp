/*
 * Walks the items once in order, opening a new row at each multiple of the column count and
 * leaving the content of a cell to the callback.
 */
#include "home/BookGrid.h"

#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <string>

namespace {

// Column centres as fractions of the width, mirrored about the middle.
constexpr float kColumnX[BookGrid::COLUMNS] = { 0.15f, 0.383f, 0.617f, 0.85f };

} // namespace

void BookGrid::fill(engine::ui::ListView* list, int count,
                    const std::function<void(engine::ui::Layout*, int, engine::Vec2)>& cell)
{
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    engine::ui::Layout* row = nullptr;
    for (int n = 0; n < count; ++n) {
        // Item 5 goes to row 1, column 1, centred at 0.383 of the width; item 0 opens the first
        // row, so row is set before its first use.
        if (n % COLUMNS == 0) {
            row = engine::ui::Layout::create();
            row->setTouchEnabled(false);
            row->setContentSize(engine::Size(width, ROW_HEIGHT));
            list->pushBackCustomItem(row);
            row->setName("row" + std::to_string(n / COLUMNS));
        }
        cell(row, n, engine::Vec2(width * kColumnX[n % COLUMNS], ROW_HEIGHT * 0.5f));
    }
}
