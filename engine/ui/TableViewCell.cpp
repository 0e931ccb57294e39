/*
 * Creates autoreleased row cells, or returns null when the node's init fails.
 */
#include "engine/ui/TableViewCell.h"

namespace engine::ui {

TableViewCell* TableViewCell::create()
{
    auto* cell = new TableViewCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

} // namespace engine::ui
