// The board's work per move: a full refill (39 draws, each reading the drop table as the
// battle does) and the first-chain search on a full board.
#include "Common.h"
#include "battle/board/Board.h"
#include "battle/board/PanelDrop.h"

#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The sample set's drop table.
const char* const kDropTable = "kind,name,c1,c2,c3,c4,c5\nint,string,int,int,int,int,int\n"
                               "1,color1,100,0,0,0,0\n2,color2,100,0,0,0,0\n3,color3,100,0,0,0,0\n"
                               "4,color4,100,0,0,0,0\n5,color5,100,0,0,0,0\n6,special6,1,10,0,0,0\n"
                               "7,special7,1,10,0,0,0\n8,special8,1,10,0,0,0\n9,special9,1,10,0,0,0\n"
                               "10,special10,0,0,10,0,0\n11,special11,0,0,10,0,0\n12,special12,0,0,0,10,0\n"
                               "13,special13,0,0,0,0,10\n";

// Puts the drop table where the game's CSV reader will look for it, under a temporary folder set
// as the writable path, and deletes the folder when the program ends.
struct Resources {
    Resources()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-board-XXXXXX";
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // mutable buffer.
        dir = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(dir + "/resource/csv/puzzle");
        // The temporary stream closes at the end of this statement, so the table is fully on disk
        // before anything reads it.
        std::ofstream(dir + "/resource/csv/puzzle/puzzle_drop.csv") << kDropTable;
        engine::FileUtils::getInstance()->setWritablePath(dir + "/");
    }
    ~Resources()
    {
        // With an error code a failed removal is ignored; a throw from a destructor would end the
        // program.
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    std::string dir;
};

// A plain function that readRows can take as its converter, passing each text on to the shared
// Common object.
int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

// What Fight::pazzleDrop_getRandom does for each new panel.
int drawFromFile(int count)
{
    auto rows = PanelDrop::readRows(Common::getInstance()->getCSV("puzzle/puzzle_drop"), readInt);
    return PanelDrop::draw(rows, count, engine::arc4random);
}

void BM_RefillFullBoardReadingTheTablePerDraw(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the folder is made once, outside the timed loop.
    static Resources resources;
    for (auto _ : state) {
        // A new board for each iteration: one kept from the last would already be full.
        Board board;
        auto fills = board.refill(std::nullopt, false, [](bool) { return drawFromFile(0); });
        benchmark::DoNotOptimize(fills.data());
    }
}
BENCHMARK(BM_RefillFullBoardReadingTheTablePerDraw)->Unit(benchmark::kMicrosecond);

void BM_RefillFullBoardReadingTheTableOnce(benchmark::State& state)
{
    static Resources resources;
    for (auto _ : state) {
        // Still inside the timed loop, but one read serves all 39 draws, so the gap to the
        // benchmark above is the cost of 38 reads.
        auto rows = PanelDrop::readRows(Common::getInstance()->getCSV("puzzle/puzzle_drop"), readInt);
        Board board;
        auto fills = board.refill(std::nullopt, false, [&](bool) { return PanelDrop::draw(rows, 0, engine::arc4random); });
        benchmark::DoNotOptimize(fills.data());
    }
}
BENCHMARK(BM_RefillFullBoardReadingTheTableOnce)->Unit(benchmark::kMicrosecond);

// A full board where no two neighbours match until the very last cells: the search tries
// every start.
void BM_FirstChainOnAFullBoard(benchmark::State& state)
{
    Board board;
    // Column and row parity give kinds 1 to 4: column 3, row 2 gets 1 + 2 + 0 = 3.
    for (const HexCell& cell : boardCells())
        board.setKind(cell, 1 + (cell.col % 2) * 2 + (cell.row % 2));
    // Kind 5 is outside that pattern, so these three cells match only each other.
    for (int row = 3; row < 6; ++row)
        board.setKind(HexCell(6, row), 5);
    for (auto _ : state) {
        auto chain = board.firstChain();
        benchmark::DoNotOptimize(chain.data());
    }
}
BENCHMARK(BM_FirstChainOnAFullBoard);

} // namespace

BENCHMARK_MAIN();
