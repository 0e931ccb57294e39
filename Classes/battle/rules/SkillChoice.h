#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Which entry of a skill list a combatant uses next, free of nodes: the computer's pick for an
// enemy and the skills auto play may use for a party member.
class SkillChoice {
public:
    SkillChoice() = delete;

    // One entry of a skill list as the choice sees it.
    struct Entry {
        int skillId = 0; // 0 the basic attack
        int count = 0; // uses left
        int needNum = 0; // skill-counter points it costs
        bool physical = false;
        bool magic = false;
    };
    // Status 8 seals physical skills, status 9 magic ones; the basic attack is never sealed.
    struct Seals {
        bool physical = false;
        bool magic = false;
    };

    using Table = std::vector<std::vector<std::string>>;
    // Columns of "skill_master" (row id - 1) that make a skill physical or magic (above 0).
    static constexpr int PhysicalColumn = 8;
    static constexpr int MagicColumn = 9;

    // A combatant's skill list ("skillID", "count", "needNum" texts) as the choice reads it.
    static std::vector<Entry> entries(const std::vector<std::map<std::string, std::string>>& list,
                                      const Table& master, int (*toInt)(const std::string&));
    // Whether skill `id` has power in `column` (PhysicalColumn or MagicColumn); false without a row.
    static bool hasPower(const Table& master, int id, int column, int (*toInt)(const std::string&));
    // The seals of the combatant's status turns: 8 physical, 9 magic.
    static Seals seals(const std::map<int, int>& statusTurns);
    static bool isSealed(const Entry& entry, Seals seals);
    // The computer's candidates: the basic attack (0), then every entry with uses left that is
    // the basic attack or not sealed. Counter and cost play no part.
    static std::vector<int> candidates(const std::vector<Entry>& list, Seals seals);
    // Above 19 on the percent draw: the basic attack; else a uniform pick among the
    // candidates, the basic attack included. Candidates must not be empty.
    static int pick(const std::vector<int>& candidates);
    // A party member may use the entry: a skill, covered by the counter, with a use left and
    // not sealed.
    static bool isUsable(const Entry& entry, int counter, Seals seals);
    // What the older scene's window offers, with no counter: the basic attack always, another
    // entry with a use left and not sealed.
    static bool isSelectable(const Entry& entry, Seals seals);
    // Auto play tries a skill on a percent draw below 30.
    static bool triesSkill();
    // A uniform index below n (n > 0).
    static std::size_t pickIndex(std::size_t n);
};
