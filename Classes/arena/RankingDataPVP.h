#pragma once

#include "arena/EnemyPVP.h"
#include "arena/RankingPVP.h"
#include "arena/TopRanking.h"

#include "engine/base/Ref.h"

#include <string>
#include <vector>

// The answer of the PVP board, every value the string the server sent.
class RankingDataPVP : public engine::Ref {
public:
    RankingDataPVP() = default;
    ~RankingDataPVP() override = default;

    std::string mStatus;
    std::string mNowRank;
    std::string mOldRank;
    std::string mWeek;
    std::string mUserName;
    std::string mWin;
    std::string mLost;
    std::vector<EnemyPVP> mEnemies;
    std::vector<RankingPVP> mRanking;
    std::vector<TopRanking> mTopRanking;
};
