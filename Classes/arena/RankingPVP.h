#pragma once

#include "arena/RankingMember.h"

#include <array>
#include <string>

// One entry of the PVP top list ("ranking"); every value as sent.
struct RankingPVP {
    std::string mNowRank;
    std::string mNowCnt;
    std::string mUserName; // percent-encoded
    std::string mWin;
    std::string mLost;
    std::string mUserID;
    std::string mLevelTotal;
    std::array<RankingMember, 5> mCharas;
};
