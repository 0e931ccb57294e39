// The board as plain logic: cells and neighbours, trace directions, chains, blasts, refills.
#include "battle/board/Board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Cells = std::vector<HexCell>;

// Writes the cells in the order they come, so comparing two texts checks order as well as
// membership; an empty list gives an empty text.
std::string text(const Cells& cells)
{
    std::string out;
    for (const HexCell& c : cells)
        out += "(" + std::to_string(c.col) + "," + std::to_string(c.row) + ")";
    return out;
}

// A board of one colour everywhere but the cells given.
Board boardOf(int background, const std::vector<std::pair<HexCell, int>>& kinds)
{
    Board board;
    // The background has to go first, as it overwrites every cell; the given kinds then replace
    // it, and a cell listed twice keeps the later kind.
    for (const HexCell& cell : boardCells())
        board.setKind(cell, background);
    for (const auto& [cell, kind] : kinds)
        board.setKind(cell, kind);
    return board;
}

// A board where no two neighbours share a colour, so nothing chains.
Board checkered()
{
    Board board;
    // The column's parity picks the pair 1, 2 or 3, 4 and the row's parity picks within it: (2,3)
    // gets 2 and (3,2) gets 3. Neighbours in a column differ in row parity and those across
    // columns in column parity, so none match. Colour 5 is never used, which leaves it free for
    // tests.
    for (const HexCell& cell : boardCells())
        board.setKind(cell, 1 + (cell.col % 2) * 2 + (cell.row % 2));
    return board;
}

TEST(HexCell, HasThirtyNineCellsInColumnMajorScanOrder)
{
    const Cells& cells = boardCells();
    // Even columns have six rows and odd ones five: 4 * 6 + 3 * 5 = 39.
    ASSERT_EQ(cells.size(), 39u);
    EXPECT_EQ(cells[0], HexCell(0, 0));
    EXPECT_EQ(cells[5], HexCell(0, 5));
    EXPECT_EQ(cells[6], HexCell(1, 0));
    EXPECT_EQ(cells[10], HexCell(1, 4));
    EXPECT_EQ(cells[11], HexCell(2, 0));
    EXPECT_EQ(cells.back(), HexCell(6, 5));
    EXPECT_FALSE(HexCell(1, 5).isOnBoard());
    EXPECT_TRUE(HexCell(2, 5).isOnBoard());
    // index() is not the position in boardCells(): counted from 0, (3,4) stands there at 6 + 5 + 6
    // + 4 = 21, while 22 fits 3 * 6 + 4. Do not use one in place of the other.
    EXPECT_EQ(HexCell(3, 4).index(), 22);
}

TEST(HexCell, GeometryOfTheReferencePointAndTouchCentre)
{
    // The expected values step 85.6 per column and 99 per row, and odd columns sit 50 higher:
    // (3,2) gives 21 + 3 * 85.6 = 277.8 and 287 + 50 + 2 * 99 = 535.
    struct Case {
        HexCell cell;
        float iconX, iconY;
    } cases[] = { { { 0, 0 }, 21.f, 287.f }, { { 1, 0 }, 106.6f, 337.f }, { { 6, 5 }, 534.6f, 782.f }, { { 3, 2 }, 277.8f, 535.f } };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.cell.iconX(), c.iconX) << text({ c.cell });
        EXPECT_FLOAT_EQ(c.cell.iconY(), c.iconY) << text({ c.cell });
        // The touch centre lies 42 to the right of the icon's reference point and 228 below it, so
        // (0,0) is touched around (63, 59).
        EXPECT_FLOAT_EQ(c.cell.touchX(), c.iconX + 42) << text({ c.cell });
        EXPECT_FLOAT_EQ(c.cell.touchY(), c.iconY - 228) << text({ c.cell });
    }
    HexCell hit;
    ASSERT_TRUE(hitCell(63 + 48, 59, 49, hit)); // 48 points right of (0, 0)'s centre
    EXPECT_EQ(hit, HexCell(0, 0));
    // The radius itself is excluded: a distance of exactly 49 misses, 48 hits.
    EXPECT_FALSE(hitCell(63 + 49, 59, 49, hit)); // 49 is outside, and no other centre is near
    EXPECT_FALSE(hitCell(20, 1000, 49, hit));
}

TEST(HexCell, NeighboursInSearchOrderAtEdgesOfBothParities)
{
    // The order is up, upper right, lower right, down, lower left, upper left. Which row is the
    // upper right depends on parity: the same row from an even column, one row higher from an odd
    // one. Chains follow this order, so changing it changes which path they find.
    struct Case {
        HexCell cell;
        std::string onBoard; // the neighbours that lie on the board, in search order
    } cases[] = {
        { { 2, 3 }, "(2,4)(3,3)(3,2)(2,2)(1,2)(1,3)" },       // even column, inside
        { { 3, 2 }, "(3,3)(4,3)(4,2)(3,1)(2,2)(2,3)" },       // odd column, inside
        { { 0, 0 }, "(0,1)(1,0)" },                           // bottom left corner
        { { 0, 5 }, "(1,4)(0,4)" },                           // (1,5) is no cell
        { { 1, 4 }, "(2,5)(2,4)(1,3)(0,4)(0,5)" },            // top of an odd column
        { { 6, 0 }, "(6,1)(5,0)" },                           // bottom right
        { { 5, 0 }, "(5,1)(6,1)(6,0)(4,0)(4,1)" },            // bottom of an odd column
    };
    for (const Case& c : cases) {
        Cells on;
        // neighbours() can also give cells outside the board, so callers have to filter with
        // isOnBoard().
        for (const HexCell& n : c.cell.neighbours())
            if (n.isOnBoard())
                on.push_back(n);
        EXPECT_EQ(text(on), c.onBoard) << text({ c.cell });
    }
}

TEST(HexCell, TraceDirectionsBetweenNeighbours)
{
    // 1 is down, 2 up, 3 upper left, 4 lower left, 5 upper right and 6 lower right. 0 means no
    // single step joins the two: the same cell, a cell two columns away, or (2,3) to (3,4), which
    // touch only if the parity is ignored.
    struct Case {
        HexCell from, to;
        int direction;
    } cases[] = {
        { { 2, 3 }, { 3, 3 }, 5 }, { { 2, 3 }, { 3, 2 }, 6 }, { { 3, 3 }, { 4, 4 }, 5 },
        { { 3, 3 }, { 4, 3 }, 6 }, { { 3, 3 }, { 2, 4 }, 3 }, { { 3, 3 }, { 2, 3 }, 4 },
        { { 2, 3 }, { 2, 2 }, 1 }, { { 2, 3 }, { 2, 4 }, 2 }, { { 2, 3 }, { 1, 3 }, 3 },
        { { 2, 3 }, { 1, 2 }, 4 }, { { 2, 3 }, { 2, 3 }, 0 }, { { 2, 3 }, { 4, 3 }, 0 },
        { { 2, 3 }, { 3, 4 }, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexCell::direction(c.from, c.to), c.direction) << text({ c.from, c.to });
    // Every neighbour has a direction, and the step back has another.
    for (const HexCell& cell : boardCells())
        for (const HexCell& n : cell.neighbours())
            if (n.isOnBoard()) {
                EXPECT_NE(HexCell::direction(cell, n), 0) << text({ cell, n });
                EXPECT_NE(HexCell::direction(n, cell), 0) << text({ n, cell });
            }
}

TEST(Board, OnePathFollowsTheFirstExtendingDirectionTheGroupTakesAll)
{
    // A "T" of colour 2: (2,1) (2,2) (2,3) up the column and (1,2), (3,2) beside (2,2).
    Board board = boardOf(0, { { { 2, 1 }, 2 }, { { 2, 2 }, 2 }, { { 2, 3 }, 2 }, { { 1, 2 }, 2 }, { { 3, 2 }, 2 } });
    Cells path;
    board.collectChain(path, 2, HexCell(2, 1), false);
    // Up the column, then from (2,3) its third neighbour (3,2); (1,2) is never reached.
    EXPECT_EQ(text(path), "(2,1)(2,2)(2,3)(3,2)");
    Cells group;
    // With the last argument true the search is not held to one path, so after (3,2) leads nowhere
    // it still adds (1,2), which touches both (2,2) and (2,3).
    board.collectChain(group, 2, HexCell(2, 1), true);
    EXPECT_EQ(text(group), "(2,1)(2,2)(2,3)(3,2)(1,2)");
    Cells other;
    // The start cell has colour 2, so a search for colour 3 does not even take the start.
    board.collectChain(other, 3, HexCell(2, 1), true);
    EXPECT_TRUE(other.empty());
}

TEST(Board, FirstChainSkipsADeadEndStartAndReturnsTheLastPathTried)
{
    // (2,2), (2,3) and (3,1) are one group of 5, but from (2,2) the path takes (2,3) first,
    // a dead end: two cells. From (2,3) the path goes back through (2,2) on to (3,1).
    Board board = checkered();
    // Colour 5 does not occur in the checkered pattern, so these three cells can chain only with
    // each other.
    for (const HexCell& cell : { HexCell(2, 2), HexCell(2, 3), HexCell(3, 1) })
        board.setKind(cell, 5);
    Cells fromStart;
    board.collectChain(fromStart, 5, HexCell(2, 2), false);
    EXPECT_EQ(text(fromStart), "(2,2)(2,3)");
    // The start at (2,2) yields two cells, short of three, so the scan moves on to (2,3), whose
    // path has all three.
    EXPECT_EQ(text(board.firstChain()), "(2,3)(2,2)(3,1)");

    Board none = checkered();
    // The last cell takes on the colour of the one below it, which makes a single pair on a board
    // that otherwise has no match. The result is not empty even so, and a caller has to check its
    // size for three before treating it as a chain.
    none.setKind(HexCell(6, 5), none.kind(HexCell(6, 4)));
    // No chain of three: the last path made, the last cell's own.
    EXPECT_EQ(text(none.firstChain()), "(6,5)(6,4)");
}

TEST(Board, SpecialScansTellNoneFromASpecialAtTheOrigin)
{
    Board board = checkered();
    EXPECT_EQ(board.specialCount(), 0);
    // The empty optional is what keeps "none" distinct from a special at (0,0), the case set up
    // next.
    EXPECT_FALSE(board.firstSpecial().has_value());
    board.setKind(HexCell(0, 0), 9);
    board.setKind(HexCell(5, 2), 13);
    EXPECT_EQ(board.specialCount(), 2);
    ASSERT_TRUE(board.firstSpecial().has_value());
    // Both specials count, but the first in scan order is returned, and column 0 comes before
    // column 5.
    EXPECT_EQ(*board.firstSpecial(), HexCell(0, 0));
}

TEST(Board, BlastsOfEachKindInBothColumnParities)
{
    // The expected order runs outward from the tapped cell. Kinds 6, 8 and 9 take the ring of
    // neighbours; 10 walks the four slanted directions step by step and leaves its own column
    // alone; 11 takes the column, alternating above and below; 13 takes two rings, 1 + 6 + 12 = 19
    // cells when all are on the board. Cells off the board are simply left out.
    struct Case {
        int kind;
        HexCell tapped;
        std::string cells; // the tapped cell first
    } cases[] = {
        { 6, { 2, 3 }, "(2,3)(2,4)(3,3)(3,2)(2,2)(1,2)(1,3)" },
        { 8, { 3, 2 }, "(3,2)(3,3)(4,3)(4,2)(3,1)(2,2)(2,3)" },
        { 9, { 0, 0 }, "(0,0)(0,1)(1,0)" },
        { 10, { 2, 2 }, "(2,2)(3,2)(3,1)(1,1)(1,2)(4,3)(4,1)(0,1)(0,3)(5,3)(5,0)(6,4)(6,0)" },
        { 10, { 3, 2 }, "(3,2)(4,3)(4,2)(2,2)(2,3)(5,3)(5,1)(1,1)(1,3)(6,4)(6,1)(0,1)(0,4)" },
        { 11, { 2, 2 }, "(2,2)(2,3)(2,1)(2,4)(2,0)(2,5)" },
        { 11, { 3, 2 }, "(3,2)(3,3)(3,1)(3,4)(3,0)" },
        { 13, { 0, 0 }, "(0,0)(0,1)(1,0)(0,2)(1,1)(2,1)(2,0)" },
        { 13, { 3, 2 }, "(3,2)(3,3)(4,3)(4,2)(3,1)(2,2)(2,3)(3,4)(4,4)(5,3)(5,2)(5,1)(4,1)(3,0)(2,1)(1,1)(1,2)(1,3)(2,4)" },
    };
    for (const Case& c : cases) {
        Board board = boardOf(1, { { c.tapped, c.kind } });
        EXPECT_EQ(text(board.blastCells(c.tapped, 0)), c.cells) << "kind " << c.kind << " at " << text({ c.tapped });
    }
}

TEST(Board, BlastsLeaveSpecialsAndEmptyCellsAndTheRainbowTakesOneColour)
{
    // Of the six neighbours, (2,4) is a special and (3,3) is empty, so both stay out. (1,2) goes
    // although its colour is another, since this blast does not look at colour.
    Board board = boardOf(2, { { { 2, 3 }, 6 }, { { 2, 4 }, 11 }, { { 3, 3 }, 0 }, { { 1, 2 }, 4 } });
    EXPECT_EQ(text(board.blastCells(HexCell(2, 3), 0)), "(2,3)(3,2)(2,2)(1,2)(1,3)");

    Board rainbow = boardOf(3, { { { 3, 2 }, 12 }, { { 0, 0 }, 5 }, { { 6, 5 }, 5 }, { { 4, 4 }, 1 } });
    // Colours are listed as the scan first meets them, not sorted: 5 at (0,0), then 3, then 1 at
    // (4,4).
    EXPECT_EQ(rainbow.coloursPresent(), (std::vector<int> { 5, 3, 1 }));
    EXPECT_EQ(text(rainbow.blastCells(HexCell(3, 2), 5)), "(3,2)(0,0)(6,5)");
    // 39 cells less the rainbow panel, two 5s and one 1 leave 35 of colour 3; the tapped panel
    // itself makes 36.
    EXPECT_EQ(rainbow.blastCells(HexCell(3, 2), 3).size(), 36u);
    // Without any colour on the board the rainbow panel takes only itself.
    Board bare = boardOf(7, { { { 3, 2 }, 12 } });
    // Kind 7 does not count as a colour, so a board full of it offers the rainbow panel nothing to
    // take.
    EXPECT_TRUE(bare.coloursPresent().empty());
    EXPECT_EQ(text(bare.blastCells(HexCell(3, 2), 0)), "(3,2)");
}

TEST(Board, GroupedCellsAreEveryCellOfAGroupOfThreeOrMore)
{
    Board board = checkered();
    for (int row = 0; row < 3; ++row)
        board.setKind(HexCell(6, row), 5); // a group of three
    board.setKind(HexCell(0, 0), 5);
    board.setKind(HexCell(0, 1), 5); // a pair
    Cells grouped = board.groupedCells(5);
    // Sorted because only membership matters here; the order in which groups are gathered is left
    // open.
    std::sort(grouped.begin(), grouped.end(), [](const HexCell& a, const HexCell& b) { return a.index() < b.index(); });
    EXPECT_EQ(text(grouped), "(6,0)(6,1)(6,2)");
}

TEST(Board, RefillOfAColumnWhoseBottomThreeWent)
{
    Board board = checkered();
    // Read before the refill, which overwrites these rows. They are the panels expected to land in
    // rows 0 to 2.
    const int upper[] = { board.kind(HexCell(2, 3)), board.kind(HexCell(2, 4)), board.kind(HexCell(2, 5)) };
    for (int row = 0; row < 3; ++row)
        board.setKind(HexCell(2, row), Board::EMPTY);
    int draws = 0;
    // The callback supplies the kind of each new panel. It returns 4, which the checkered pattern
    // never puts in column 2, so a new panel cannot be mistaken for a fallen one.
    auto fills = board.refill(std::nullopt, false, [&](bool reward) {
        EXPECT_FALSE(reward);
        ++draws;
        return 4;
    });
    EXPECT_EQ(draws, 3);
    // The refill reports on every cell of the board, the untouched ones as KEPT.
    ASSERT_EQ(fills.size(), 39u);
    for (const Board::Fill& fill : fills) {
        if (fill.cell.col != 2) {
            EXPECT_EQ(fill.source, Board::Fill::Source::KEPT) << text({ fill.cell });
            continue;
        }
        const int row = fill.cell.row;
        if (row < 3) {
            EXPECT_EQ(fill.source, Board::Fill::Source::FELL);
            // The gap is three cells high, so each panel falls three rows and keeps its order: row
            // 0 gets row 3's, row 1 gets row 4's, row 2 gets row 5's.
            EXPECT_EQ(fill.fromRow, row + 3);
            EXPECT_EQ(fill.kind, upper[row]);
            EXPECT_FLOAT_EQ(HexCell::fallTime(fill.fromRow - row), 0.2f);
        } else {
            EXPECT_EQ(fill.source, Board::Fill::Source::NEW);
            EXPECT_EQ(fill.kind, 4);
        }
    }
    // The start height drops by 50 with each row up, so the new panels do not all start from one
    // line.
    EXPECT_FLOAT_EQ(HexCell(2, 3).dropStartHeight(), 1050.f);
    EXPECT_FLOAT_EQ(HexCell(2, 4).dropStartHeight(), 1000.f);
    EXPECT_FLOAT_EQ(HexCell(2, 5).dropStartHeight(), 950.f);
}

TEST(Board, RefillPlacesTheRewardFirstAndTheOpeningFallCountsEveryCellAsNew)
{
    Board board = checkered();
    board.setKind(HexCell(3, 1), Board::EMPTY);
    board.setKind(HexCell(3, 2), Board::EMPTY);
    std::vector<bool> asked;
    // The flag tells the callback whether the panel is the reward; the calls are recorded to check
    // their order.
    auto fills = board.refill(HexCell(3, 2), false, [&](bool reward) {
        asked.push_back(reward);
        return reward ? 10 : 2;
    });
    // (3,1) comes first in scan order: it takes (3,3)'s panel, then (3,2) gets the reward.
    EXPECT_EQ(board.kind(HexCell(3, 2)), 10);
    auto at = std::find_if(fills.begin(), fills.end(), [](const Board::Fill& f) { return f.cell == HexCell(3, 2); });
    ASSERT_NE(at, fills.end());
    EXPECT_EQ(at->source, Board::Fill::Source::REWARD);
    EXPECT_EQ(at->kind, 10);
    // Two draws only: the reward at (3,2), then a plain panel for (3,4), whose own panel has
    // dropped to (3,3).
    EXPECT_EQ(asked, (std::vector<bool> { true, false }));

    Board opening = checkered();
    // The board is full, yet with the second argument true nothing is KEPT or FELL: each cell is
    // drawn anew.
    auto all = opening.refill(std::nullopt, true, [](bool) { return 1; });
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const Board::Fill& f) { return f.source == Board::Fill::Source::NEW; }));
    // The fills come in scan order, starting at the bottom of column 0.
    EXPECT_EQ(text({ all.front().cell }), "(0,0)");
}

} // namespace
