#pragma once

#include <cstdint>
#include <map>
#include <string>

// The numbers of one HP change: the new HP and the bar's percent, and where a floating
// number lands.
class HitPoints {
public:
    HitPoints() = delete;

    struct Change {
        bool applies = false; // a combatant at 0 HP is neither hurt nor healed
        float hp = 0;
        float percent = 0; // of "maxHP", 0 when the new HP is 0
    };

    // Damage stops at 0, a heal (`heal` true) at `maxHP`.
    static Change apply(float currentHP, float maxHP, bool heal, int amount);
    // One coordinate of a floating number's offset from a draw: % 61, odd kept, even negated.
    static int numberOffset(uint32_t draw);
    // Whether some combatant of a side's battle stats has "currentHP" above 0.
    static bool anyStanding(const std::map<int, std::map<std::string, float>>& side);
};
