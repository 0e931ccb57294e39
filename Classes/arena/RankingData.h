#pragma once

#include "arena/TopRanking.h"

#include "engine/base/Ref.h"

#include <string>
#include <vector>

// The answer of the daily or the weekly board, every value the string the server sent.
class RankingData : public engine::Ref {
public:
    RankingData() = default;
    ~RankingData() override = default;

    std::string mStatus; // "1": the server refuses the player
    std::string mNowRank;
    std::string mOldRank;
    std::string mWeek;
    std::vector<TopRanking> mTopRanking;
};
