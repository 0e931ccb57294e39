#pragma once

#include <map>
#include <string>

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

    // Adds `amount` to the rate of `status`; a status the combatant has no rate for is
    // logged and left alone.
    static void changeResistance(Target target, int status, int amount);
    // Stat kind 1-11 by `amount` (a percent or points by kind), with the kind's floor.
    static void changeStat(Target target, int kind, int amount);
};
