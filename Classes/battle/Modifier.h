#pragma once

#include <map>
#include <string>
#include <vector>

// What one item or ability row does to one combatant: a resistance and a stat change.
class Modifier {
public:
    Modifier() = delete;

    // The four maps of one combatant, party member or enemy.
    struct Target {
        std::map<std::string, int>& stats;
        std::map<std::string, float>& battle;
        std::map<std::string, float>& speeds;
        std::map<int, int>& resistances;
    };

    // Who a row of target kind `kind` (0 the holder, 1/3 one drawn, 2/4 all) reaches among the
    // side's combatants, keyed by index; the draw comes before the attribute filter, so a drawn
    // combatant of another attribute leaves nobody. `holder` -1: no holder (an item).
    static std::vector<int> targets(const std::map<int, std::map<std::string, int>>& side, int kind, int holder,
                                    int attribute);
    // Adds `amount` to the rate of `status`; a status the combatant has no rate for is
    // logged and left alone.
    static void changeResistance(Target target, int status, int amount);
    // Stat kind 1-11 by `amount` (a percent or points by kind), with the kind's floor.
    static void changeStat(Target target, int kind, int amount);
};
