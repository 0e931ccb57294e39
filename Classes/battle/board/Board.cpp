/*
 * Answers what can be taken from the hexagonal board and refills it afterwards. Searches walk
 * boardCells() in scan order, so that order decides which chain, special panel or colour comes
 * first. The chain and blast methods only report cells; emptying them is left to the caller
 * through setKind, and refill then closes the gaps and reports where each panel came from.
 */
#include "battle/board/Board.h"

#include <algorithm>

void Board::collectChain(std::vector<HexCell>& list, int colour, const HexCell& cell, bool whole) const
{
    if (kind(cell) != colour)
        return;
    // The list doubles as the record of visited cells, which ends the recursion; cells a caller
    // leaves in it are never walked again.
    if (std::find(list.begin(), list.end(), cell) != list.end())
        return;
    list.push_back(cell);
    for (const HexCell& next : cell.neighbours()) {
        if (!next.isOnBoard())
            continue;
        const std::size_t before = list.size();
        collectChain(list, colour, next, whole);
        // Growth shows that this neighbour joined, so a single path stops branching here. Starting
        // in the middle of a line of three gives only 2 cells, starting at an end gives all 3.
        if (!whole && list.size() > before)
            return;
    }
}

std::vector<HexCell> Board::firstChain() const
{
    std::vector<HexCell> chain;
    // Trying each cell as a start makes up for paths that do not branch: any colour group of 3 or
    // more has a start that yields at least 3. The result is empty if the board holds only
    // specials, so callers must check the size.
    for (const HexCell& cell : boardCells()) {
        if (kind(cell) > LAST_COLOUR)
            continue;
        chain.clear();
        collectChain(chain, kind(cell), cell, false);
        if (chain.size() >= 3)
            break;
    }
    return chain;
}

int Board::specialCount() const
{
    return static_cast<int>(std::count_if(boardCells().begin(), boardCells().end(),
                                          [&](const HexCell& cell) { return kind(cell) > LAST_COLOUR; }));
}

std::optional<HexCell> Board::firstSpecial() const
{
    for (const HexCell& cell : boardCells())
        if (kind(cell) > LAST_COLOUR)
            return cell;
    return std::nullopt;
}

std::vector<int> Board::coloursPresent() const
{
    std::vector<int> colours;
    for (const HexCell& cell : boardCells())
        if (isColour(kind(cell)) && std::find(colours.begin(), colours.end(), kind(cell)) == colours.end())
            colours.push_back(kind(cell));
    return colours;
}

std::vector<HexCell> Board::groupedCells(int colour) const
{
    std::vector<HexCell> grouped;
    // Holds groups of every size, so a pair is not walked again from its second cell and no group
    // is added twice.
    std::vector<HexCell> seen;
    for (const HexCell& cell : boardCells()) {
        if (kind(cell) != colour || std::find(seen.begin(), seen.end(), cell) != seen.end())
            continue;
        std::vector<HexCell> group;
        collectChain(group, colour, cell, true);
        seen.insert(seen.end(), group.begin(), group.end());
        if (group.size() >= 3)
            grouped.insert(grouped.end(), group.begin(), group.end());
    }
    return grouped;
}

std::vector<HexCell> Board::blastTargets(const HexCell& tapped, const Offsets& offsets)
{
    std::vector<HexCell> targets;
    for (const auto& [dc, dr] : offsets) {
        HexCell target(tapped.col + dc, tapped.row + dr);
        // Offsets are written for an even column. From (3, 2), offset (1, -1) first gives (4, 1)
        // and is raised to (4, 2); offset (2, 1) stays in an odd column and gives (5, 3)
        // unchanged.
        if (HexCell::isOddColumn(tapped.col) && !HexCell::isOddColumn(target.col))
            target.row += 1;
        if (target.isOnBoard())
            targets.push_back(target);
    }
    return targets;
}

std::vector<HexCell> Board::blastCells(const HexCell& tapped, int colour) const
{
    std::vector<HexCell> cells { tapped };
    auto take = [&](const HexCell& target) {
        if (isColour(kind(target)) && std::find(cells.begin(), cells.end(), target) == cells.end())
            cells.push_back(target);
    };
    const int tappedKind = kind(tapped);
    // The rainbow panel has no offset pattern, so it is handled before the lookup. A tapped panel
    // without a pattern yields just itself.
    if (tappedKind == RAINBOW) {
        for (const HexCell& cell : boardCells())
            if (kind(cell) == colour)
                take(cell);
    } else if (const Offsets* offsets = offsetsFor(tappedKind)) {
        for (const HexCell& target : blastTargets(tapped, *offsets))
            take(target);
    }
    return cells;
}

const Board::Offsets& Board::nearOffsets()
{
    static const Offsets offsets { { 0, 1 }, { 1, 0 }, { 1, -1 }, { 0, -1 }, { -1, -1 }, { -1, 0 } };
    return offsets;
}

const Board::Offsets& Board::crossOffsets()
{
    // Four diagonal arms reaching six columns out; the uneven row steps follow from the half-row
    // shift between neighbouring columns.
    static const Offsets offsets { { 1, 0 }, { 1, -1 }, { -1, -1 }, { -1, 0 }, { 2, 1 }, { 2, -1 },
                                   { -2, -1 }, { -2, 1 }, { 3, 1 }, { 3, -2 }, { -3, -2 }, { -3, 1 },
                                   { 4, 2 }, { 4, -2 }, { -4, -2 }, { -4, 2 }, { 5, 2 }, { 5, -3 },
                                   { -5, -3 }, { -5, 2 }, { 6, 3 }, { 6, -3 }, { -6, -3 }, { -6, 3 } };
    return offsets;
}

const Board::Offsets& Board::columnOffsets()
{
    static const Offsets offsets { { 0, 1 }, { 0, -1 }, { 0, 2 }, { 0, -2 }, { 0, 3 },
                                   { 0, -3 }, { 0, 4 }, { 0, -4 }, { 0, 5 }, { 0, -5 } };
    return offsets;
}

const Board::Offsets& Board::wideOffsets()
{
    // The ring of 6 neighbours, then the ring of 12 around it.
    static const Offsets offsets { { 0, 1 }, { 1, 0 }, { 1, -1 }, { 0, -1 }, { -1, -1 }, { -1, 0 },
                                   { 0, 2 }, { 1, 1 }, { 2, 1 }, { 2, 0 }, { 2, -1 }, { 1, -2 },
                                   { 0, -2 }, { -1, -2 }, { -2, -1 }, { -2, 0 }, { -2, 1 }, { -1, 1 } };
    return offsets;
}

const Board::Offsets* Board::offsetsFor(int kind)
{
    if (kind >= 6 && kind <= 9)
        return &nearOffsets();
    if (kind == 10)
        return &crossOffsets();
    if (kind == 11)
        return &columnOffsets();
    if (kind == 13)
        return &wideOffsets();
    return nullptr;
}

std::vector<Board::Fill> Board::refill(std::optional<HexCell> reward, bool initial,
                                       const std::function<int(bool reward)>& draw)
{
    std::vector<Fill> fills;
    // Relies on each column being scanned from the bottom up: the cells below are already filled
    // when a cell looks upwards, so panels keep their order as they fall.
    for (const HexCell& cell : boardCells()) {
        Fill fill;
        fill.cell = cell;
        // Tested before the cell's kind, so the reward replaces whatever is there and stays in
        // this cell instead of falling.
        if (reward && *reward == cell) {
            setKind(cell, draw(true));
            fill.source = Fill::Source::REWARD;
        } else if (kind(cell) > EMPTY) {
            fill.source = initial ? Fill::Source::NEW : Fill::Source::KEPT;
        } else {
            for (int above = cell.row + 1; HexCell(cell.col, above).isOnBoard(); ++above) {
                const HexCell from(cell.col, above);
                if (kind(from) == EMPTY)
                    continue;
                // The source cell becomes a gap that the scan fills later. In a column of four
                // holding 0, 0, 3, 1 from the bottom, row 0 takes 3 from row 2, row 1 takes 1 from
                // row 3, and rows 2 and 3 are drawn.
                setKind(cell, kind(from));
                setKind(from, EMPTY);
                fill.source = Fill::Source::FELL;
                fill.fromRow = above;
                break;
            }
            if (fill.source != Fill::Source::FELL) {
                setKind(cell, draw(false));
                fill.source = Fill::Source::NEW;
            }
        }
        fill.kind = kind(cell);
        fills.push_back(fill);
    }
    return fills;
}
