#pragma once

#include "arena/RankingMember.h"

#include <array>
#include <string>

// A PVP opponent the server offers ("emeny"); every value as sent.
struct EnemyPVP {
    std::string mRank;
    std::string mUserName; // percent-encoded
    std::string mWin;
    std::string mLost;
    std::string mUserID;
    std::string mLevelTotal;
    std::array<RankingMember, 5> mCharas;
};
