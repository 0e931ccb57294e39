#include "battle/rules/SkillChoice.h"

#include "engine/base/Seams.h"

bool SkillChoice::isSealed(const Entry& entry, Seals seals)
{
    if (entry.skillId == 0)
        return false;
    return (entry.physical && seals.physical) || (entry.magic && seals.magic);
}

std::vector<int> SkillChoice::candidates(const std::vector<Entry>& list, Seals seals)
{
    std::vector<int> result { 0 };
    for (std::size_t k = 1; k < list.size(); ++k)
        if (list[k].count != 0 && !isSealed(list[k], seals))
            result.push_back(static_cast<int>(k));
    return result;
}

int SkillChoice::pick(const std::vector<int>& candidates)
{
    if (engine::arc4random() % 100u > 19u)
        return candidates.front();
    return candidates[pickIndex(candidates.size())];
}

bool SkillChoice::isUsable(const Entry& entry, int counter, Seals seals)
{
    return entry.skillId != 0 && counter >= entry.needNum && entry.count >= 1 && !isSealed(entry, seals);
}

bool SkillChoice::triesSkill()
{
    return engine::arc4random() % 100u < 30u;
}

std::size_t SkillChoice::pickIndex(std::size_t n)
{
    return engine::arc4random() % static_cast<uint32_t>(n);
}
