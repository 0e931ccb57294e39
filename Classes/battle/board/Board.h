#pragma once

#include "battle/board/HexCell.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The panel kinds of the 39 cells, without pictures. Kinds: 0 empty, 1-5 the colours (the
// attributes 1-5), 6-13 special panels.
class Board {
public:
    static constexpr int EMPTY = 0;
    static constexpr int LAST_COLOUR = 5;
    static constexpr int FIRST_SPECIAL = 6;
    static constexpr int LAST_SPECIAL = 13;
    static constexpr int RAINBOW = 12; // takes one colour everywhere
    // Where a dead board gets its rescue panel.
    static constexpr HexCell RESCUE_CELL = HexCell(3, 2);

    using Offsets = std::vector<std::pair<int, int>>;

    static bool isColour(int kind) { return kind >= 1 && kind <= LAST_COLOUR; }
    static bool isSpecial(int kind) { return kind >= FIRST_SPECIAL && kind <= LAST_SPECIAL; }

    int kind(const HexCell& cell) const { return mKinds[cell.index()]; }
    void setKind(const HexCell& cell, int kind) { mKinds[cell.index()] = kind; }

    // Appends the cells linked to `cell` by `colour` to `list` (cells already listed are
    // skipped). whole: the whole connected group; otherwise one path that always follows the
    // first neighbour whose visit extended it.
    void collectChain(std::vector<HexCell>& list, int colour, const HexCell& cell, bool whole) const;
    // The first path of 3 or more in scan order; otherwise the last path tried (shorter).
    std::vector<HexCell> firstChain() const;

    int specialCount() const;
    // The first special panel in scan order.
    std::optional<HexCell> firstSpecial() const;
    // The colours on the board, each once, in scan order.
    std::vector<int> coloursPresent() const;
    // Every cell that belongs to a connected group of 3 or more panels of its colour.
    std::vector<HexCell> groupedCells(int colour) const;

    // Cells a special panel at `tapped` takes, in order, the tapped cell first: colour panels
    // only (specials and empty cells in the area stay). `colour` is the picked colour of the
    // rainbow panel (kind 12), otherwise not read.
    std::vector<HexCell> blastCells(const HexCell& tapped, int colour) const;
    // Targets of an offset pattern from `tapped`: in an odd column a target in an even column
    // lies one row higher. Off-board targets are left out.
    static std::vector<HexCell> blastTargets(const HexCell& tapped, const Offsets& offsets);
    // The patterns of the special panels, as the board set-up stores them.
    static const Offsets& nearOffsets();   // kinds 6-9
    static const Offsets& crossOffsets();  // kind 10
    static const Offsets& columnOffsets(); // kind 11
    static const Offsets& wideOffsets();   // kind 13
    static const Offsets* offsetsFor(int kind);

    // How one cell gets its panel in a refill.
    struct Fill {
        enum class Source { KEPT, FELL, NEW, REWARD };
        HexCell cell;
        int kind = EMPTY;
        Source source = Source::KEPT;
        int fromRow = -1; // FELL: the row the panel came from
    };
    // Fills every empty cell, column by column from the bottom: a cell takes the first panel
    // above it, else a new one from draw(false). `reward` gets a new panel from draw(true)
    // first. initial: every cell counts as new (the opening fall), kinds stay.
    std::vector<Fill> refill(std::optional<HexCell> reward, bool initial, const std::function<int(bool reward)>& draw);

private:
    std::array<int, HexCell::STORAGE> mKinds {};
};
