#pragma once

#include <cstdint>
#include <vector>

// The numbers behind an enemy line-up, free of nodes so they are checked as plain rules.
class EnemyDraw {
public:
    EnemyDraw() = delete;

    // The row at which a running value, starting at the weights' total and losing each row's
    // weight in order, first falls below r (1..total); -1 when none does.
    static int walk(const std::vector<int>& weights, uint32_t r);
    // One weighted draw through the random seam; -1 without a positive total (no draw made).
    // The gacha and the first draw pick their rows with it too.
    static int draw(const std::vector<int>& weights);
    // Party turns an enemy of speed `speed` waits, with its kind-5 buff percent.
    static int turnCount(float speed, int percent);
    // The handicap row for a level gap: above 0 the last row whose threshold is at most the
    // gap, else the first whose threshold is at least it; -1 when no row fits.
    static int gapRow(const std::vector<int>& thresholds, int gap);
};
