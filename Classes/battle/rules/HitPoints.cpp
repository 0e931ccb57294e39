/*
 * Calculates HP changes and number offsets without touching any stored stats; the caller writes
 * the returned values back.
 */
#include "battle/rules/HitPoints.h"

#include <algorithm>

HitPoints::Change HitPoints::apply(float currentHP, float maxHP, bool heal, int amount)
{
    Change change;
    if (currentHP <= 0)
        return change;
    change.applies = true;
    // With 30 of 200 HP, damage 50 stops at 0, while a heal of 50 gives 80 and a bar of 40
    // percent.
    change.hp = heal ? std::min(currentHP + static_cast<float>(amount), maxHP)
                     : std::max(currentHP - static_cast<float>(amount), 0.0f);
    change.percent = change.hp == 0 || maxHP <= 0 ? 0.0f : change.hp / maxHP * 100.0f;
    return change;
}

int HitPoints::numberOffset(uint32_t draw)
{
    const int offset = static_cast<int>(draw % 61u);
    // Results span -60 to 59 without repeats: 7 stays 7, 8 becomes -8.
    return offset % 2 == 1 ? offset : -offset;
}

bool HitPoints::anyStanding(const std::map<int, std::map<std::string, float>>& side)
{
    return std::any_of(side.begin(), side.end(), [](const auto& combatant) {
        auto hp = combatant.second.find("currentHP");
        return hp != combatant.second.end() && hp->second > 0;
    });
}
