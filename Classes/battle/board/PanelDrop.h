#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The weighted draw of a new panel's kind from the drop table "puzzle/puzzle_drop":
// column 0 the kind, columns 2-6 the weights of the chain-length classes 1-5.
class PanelDrop {
public:
    struct Row {
        int kind = 1;
        std::array<int, 5> weights {};
    };
    using Table = std::vector<std::vector<std::string>>;

    // Class 1-5 of a move of `count` erased panels: up to 6, 7-10, 11-15, 16-20, 21 and more.
    static int chainClass(int count);
    // The rows of the CSV table; `toInt` reads a field as the game reads integers.
    static std::vector<Row> readRows(const Table& table, int (*toInt)(const std::string&));
    // Weights of the class summed from the first row, weights below 1 skipped; the first row
    // whose running sum reaches r = random % total + 1 gives the kind, else kind 1. A class
    // whose weights add up to 0 or less draws nothing from `random` and gives kind 1.
    static int draw(const std::vector<Row>& rows, int count, uint32_t (*random)());
};
