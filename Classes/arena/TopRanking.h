#pragma once

#include <string>

// One of the period's best scores ("top_ranking"), best first.
struct TopRanking {
    std::string mCount;
};
