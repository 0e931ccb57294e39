/*
 * Pure arithmetic for enemy line-ups: weighted row draws, turn waits and level-gap lookups. A draw
 * takes one random number and hands it to the walk, which turns it into a row.
 */
#include "battle/EnemyDraw.h"

#include "engine/base/Seams.h"

#include <cmath>

int EnemyDraw::walk(const std::vector<int>& weights, uint32_t r)
{
    int64_t running = 0;
    for (int weight : weights)
        running += weight;
    // With weights 10, 20, 30 the running value goes 50, 30, 0: r of 51 to 60 gives row 0, 31 to
    // 50 row 1, and 1 to 30 row 2.
    for (std::size_t row = 0; row < weights.size(); ++row) {
        running -= weights[row];
        if (running < static_cast<int64_t>(r))
            return static_cast<int>(row);
    }
    return -1;
}

int EnemyDraw::draw(const std::vector<int>& weights)
{
    int64_t total = 0;
    for (int weight : weights)
        total += weight;
    if (total <= 0)
        return -1;
    // The + 1 shifts the range to 1..total; an r of 0 would match no row.
    const uint32_t r = engine::arc4random() % static_cast<uint32_t>(total) + 1;
    return walk(weights, r);
}

int EnemyDraw::turnCount(float speed, int percent)
{
    // Speed 3 at 50 percent gives 3 * 1.5 = 4.5, so 5 turns; at 150 percent 3 / 1.5 gives 2.
    const double s = percent < 101 ? static_cast<double>(speed) * ((200 - percent) * 0.01)
                                   : static_cast<double>(speed) / (percent * 0.01);
    return static_cast<int>(std::ceil(static_cast<float>(s)));
}

int EnemyDraw::gapRow(const std::vector<int>& thresholds, int gap)
{
    const int rows = static_cast<int>(thresholds.size());
    if (gap > 0) {
        for (int row = rows - 1; row >= 0; --row)
            if (thresholds[static_cast<std::size_t>(row)] <= gap)
                return row;
        return -1;
    }
    // A gap of 0 is handled here too, with the negative ones.
    for (int row = 0; row < rows; ++row)
        if (thresholds[static_cast<std::size_t>(row)] >= gap)
            return row;
    return -1;
}
