#pragma once

#include "Common.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The sums of evolution and skill synthesis, apart from any screen.
class GrowthRules {
public:
    GrowthRules() = delete;

    // Diamonds for merging a donor with skills skills: the last "gousei_gewel" row in file
    // order whose smallest number of skills is reached; 0 when none is.
    static int synthesisPrice(const Common::Table& prices, int skills);

    // Skill id -> count after a donor's (skill id, count) rows are merged in: a skill the base
    // holds counts one more whatever the donor holds, a new one comes with the donor's count.
    static std::map<int, int> mergedSkills(std::map<int, int> base, const std::vector<std::pair<int, int>>& donor);

    struct Material {
        bool evolvable = false; // false after the last evolution: no material, no step
        int charaId = 0;
        int needed = 0;
    };
    // The material of the evolution that reaches count + 1, by the phase that count lies in:
    // phase 1 up to the master's last phase-1 count, then phase 2 up to its last count.
    // The preview and the step both ask here, so they never disagree at a phase boundary.
    static Material material(const std::vector<std::string>& masterRow, int count);
};
