/*
 * Chooses among a combatant's skills from its list, its status turns and random draws. entries
 * converts the text list in order and seals reads the status turns; both feed the filters. For the
 * computer, candidates returns list positions, not skill ids, and pick selects one of those.
 * isUsable and isSelectable judge a single entry instead.
 */
#include "battle/rules/SkillChoice.h"

#include "engine/base/Seams.h"

bool SkillChoice::hasPower(const Table& master, int id, int column, int (*toInt)(const std::string&))
{
    // Ids start at 1 and rows at 0. Id 0, the basic attack, therefore has neither kind of power.
    if (id < 1 || static_cast<std::size_t>(id) > master.size())
        return false;
    const auto& row = master[static_cast<std::size_t>(id - 1)];
    return static_cast<std::size_t>(column) < row.size() && toInt(row[static_cast<std::size_t>(column)]) > 0;
}

std::vector<SkillChoice::Entry> SkillChoice::entries(const std::vector<std::map<std::string, std::string>>& list,
                                                     const Table& master, int (*toInt)(const std::string&))
{
    std::vector<Entry> result;
    for (const auto& skill : list) {
        auto text = [&skill](const char* key) {
            auto it = skill.find(key);
            return it == skill.end() ? std::string() : it->second;
        };
        Entry entry;
        entry.skillId = toInt(text("skillID"));
        entry.count = toInt(text("count"));
        entry.needNum = toInt(text("needNum"));
        entry.physical = hasPower(master, entry.skillId, PhysicalColumn, toInt);
        entry.magic = hasPower(master, entry.skillId, MagicColumn, toInt);
        result.push_back(entry);
    }
    return result;
}

SkillChoice::Seals SkillChoice::seals(const std::map<int, int>& statusTurns)
{
    auto turns = [&statusTurns](int id) {
        auto it = statusTurns.find(id);
        return it == statusTurns.end() ? 0 : it->second;
    };
    return { turns(8) > 0, turns(9) > 0 };
}

bool SkillChoice::isSealed(const Entry& entry, Seals seals)
{
    if (entry.skillId == 0)
        return false;
    // A skill with both kinds of power is blocked by either seal.
    return (entry.physical && seals.physical) || (entry.magic && seals.magic);
}

std::vector<int> SkillChoice::candidates(const std::vector<Entry>& list, Seals seals)
{
    // Position 0 goes in unchecked, so the result is never empty, as pick requires. For the others
    // a negative count passes here, whereas isUsable and isSelectable need at least 1.
    std::vector<int> result { 0 };
    for (std::size_t k = 1; k < list.size(); ++k)
        if (list[k].count != 0 && !isSealed(list[k], seals))
            result.push_back(static_cast<int>(k));
    return result;
}

int SkillChoice::pick(const std::vector<int>& candidates)
{
    // Draws 0 to 19 lead to a second, uniform draw. With four candidates the first one gets 80 + 5
    // = 85 percent and the others 5 each.
    if (engine::arc4random() % 100u > 19u)
        return candidates.front();
    return candidates[pickIndex(candidates.size())];
}

bool SkillChoice::isUsable(const Entry& entry, int counter, Seals seals)
{
    return entry.skillId != 0 && counter >= entry.needNum && entry.count >= 1 && !isSealed(entry, seals);
}

bool SkillChoice::isSelectable(const Entry& entry, Seals seals)
{
    return entry.skillId == 0 || (entry.count >= 1 && !isSealed(entry, seals));
}

bool SkillChoice::triesSkill()
{
    return engine::arc4random() % 100u < 30u;
}

std::size_t SkillChoice::pickIndex(std::size_t n)
{
    // n must be above 0, because a remainder by zero is undefined.
    return engine::arc4random() % static_cast<uint32_t>(n);
}
