#pragma once

#include <array>
#include <vector>

// One cell of the battle board: 7 columns of hexagons, odd columns half a cell higher and one
// row shorter (rows 0-4 against 0-5), 39 cells. Row 0 is the lowest. Cells are stored
// column-major (index column x 6 + row), and every search runs in that scan order.
struct HexCell {
    static constexpr int COLUMNS = 7;
    static constexpr int ROWS = 6;
    static constexpr int STORAGE = COLUMNS * ROWS; // 42 slots, three of them never cells
    static constexpr int CELLS = 39;

    int col = 0;
    int row = 0;

    constexpr HexCell() = default;
    constexpr HexCell(int column, int r) : col(column), row(r) {}

    static bool isOddColumn(int column) { return column % 2 != 0; }
    // Rows 0-5 in even columns, 0-4 in odd ones.
    bool isOnBoard() const;
    int index() const { return col * ROWS + row; }
    static HexCell fromIndex(int index) { return HexCell(index / ROWS, index % ROWS); }

    // The six neighbours in search order, on the board or not:
    // (c, r+1), (c+1, r+o), (c+1, r-1+o), (c, r-1), (c-1, r-1+o), (c-1, r+o), o = 1 in odd columns.
    std::array<HexCell, 6> neighbours() const;

    // Direction 1-6 of a trace step from `from` to `to` (0 when `to` is not a neighbour):
    // 1 below, 2 above, 3 left upper, 4 left lower, 5 right upper, 6 right lower.
    static int direction(const HexCell& from, const HexCell& to);

    // Reference point of the cell's panel in the battle layer (design points).
    float iconX() const;
    float iconY() const;
    // Screen centre of the cell, where touches are tested and markers stand.
    float touchX() const { return iconX() + 42.f; }
    float touchY() const { return iconY() - 228.f; }
    // Height inside the panel layer from which a new panel of this row falls in.
    float dropStartHeight() const { return 1200.f - 50.f * static_cast<float>(row); }
    // Time a panel takes to fall `rows` rows.
    static float fallTime(int rows) { return 0.2f * (static_cast<float>(rows) / 3.0f); }

    bool operator==(const HexCell& other) const { return col == other.col && row == other.row; }
    bool operator!=(const HexCell& other) const { return !(*this == other); }
};

// All 39 cells in scan order: column 0 to 6, in each column from row 0 upwards.
const std::vector<HexCell>& boardCells();

// The first cell whose touch centre lies closer than `radius` to (x, y), in scan order;
// false when none.
bool hitCell(float x, float y, float radius, HexCell& hit);
