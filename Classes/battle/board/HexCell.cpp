/*
 * Maps board cells to their neighbours and to layer coordinates, and finds the cell under a touch.
 * isOnBoard decides which cells exist, boardCells collects those once, and hitCell scans that list
 * against centres derived from iconX and iconY. The half-cell shift of odd columns shapes the row
 * limit, the neighbour rows and the y position, so a change to it has to be made in all of them.
 */
#include "battle/board/HexCell.h"

namespace {

constexpr float kOriginX = 21.f;
constexpr float kOriginY = 287.f;
constexpr float kColumnStep = 85.6f;
constexpr float kRowStep = 99.f;
constexpr float kOddColumnLift = 50.f;

} // namespace

bool HexCell::isOnBoard() const
{
    if (col < 0 || col >= COLUMNS || row < 0)
        return false;
    return row <= (isOddColumn(col) ? ROWS - 2 : ROWS - 1);
}

std::array<HexCell, 6> HexCell::neighbours() const
{
    const int o = isOddColumn(col) ? 1 : 0;
    return { HexCell(col, row + 1), HexCell(col + 1, row + o), HexCell(col + 1, row - 1 + o),
             HexCell(col, row - 1), HexCell(col - 1, row - 1 + o), HexCell(col - 1, row + o) };
}

int HexCell::direction(const HexCell& from, const HexCell& to)
{
    // e is 1 when the new cell's column is even.
    const int e = isOddColumn(to.col) ? 0 : 1;
    // A sideways step takes its row shift from the target's parity: from (2, 3) to (3, 3) e is 0,
    // so steps[4] matches and the result is 5.
    const HexCell steps[] = { HexCell(from.col, from.row - 1), HexCell(from.col, from.row + 1),
                              HexCell(from.col - 1, from.row + e), HexCell(from.col - 1, from.row + e - 1),
                              HexCell(from.col + 1, from.row + e), HexCell(from.col + 1, from.row + e - 1) };
    for (int i = 0; i < 6; ++i)
        if (steps[i] == to)
            return i + 1;
    return 0;
}

float HexCell::iconX() const
{
    return kOriginX + static_cast<float>(col) * kColumnStep;
}

float HexCell::iconY() const
{
    return kOriginY + (isOddColumn(col) ? kOddColumnLift : 0.f) + static_cast<float>(row) * kRowStep;
}

const std::vector<HexCell>& boardCells()
{
    // Built on the first call and then shared. A position in this list is not index(): cell (2, 0)
    // stands at 11 but has index 12, because column 1 has five cells.
    static const std::vector<HexCell> cells = [] {
        std::vector<HexCell> all;
        for (int col = 0; col < HexCell::COLUMNS; ++col)
            for (int row = 0; row < HexCell::ROWS; ++row)
                if (HexCell(col, row).isOnBoard())
                    all.emplace_back(col, row);
        return all;
    }();
    return cells;
}

bool hitCell(float x, float y, float radius, HexCell& hit)
{
    for (const HexCell& cell : boardCells()) {
        const float dx = x - cell.touchX();
        const float dy = y - cell.touchY();
        // Comparing squares avoids a root. A touch exactly at the radius misses, and `hit` keeps
        // its old value when nothing matches.
        if (dx * dx + dy * dy < radius * radius) {
            hit = cell;
            return true;
        }
    }
    return false;
}
