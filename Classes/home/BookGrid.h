#pragma once

#include "engine/base/Types.h"

#include <functional>

namespace engine::ui {
class Layout;
class ListView;
} // namespace engine::ui

// The grid of the two books: rows of four cells appended to a list, filled in table order.
class BookGrid {
public:
    BookGrid() = delete;

    // ceil(count / 4) rows of (W, 140), touch disabled; cell(row, n, centre) is called for
    // every n in 0 .. count - 1 with the row holding it and the centre of its cell there.
    static void fill(engine::ui::ListView* list, int count,
                     const std::function<void(engine::ui::Layout* row, int n, engine::Vec2 centre)>& cell);

    static constexpr int COLUMNS = 4;
    static constexpr float ROW_HEIGHT = 140;
};
