#pragma once

#include <string>

// One team member of a ranking entry, as the server sent it: master id, level, evolutions.
struct RankingMember {
    std::string mId;
    std::string mLevel;
    std::string mEvolutionCount;
};
