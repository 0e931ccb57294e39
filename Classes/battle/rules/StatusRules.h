#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// Status effects (ids 1-10) and buffs/debuffs (kinds 1-11) of one combatant, free of nodes.
// The state stays in the scene's maps (the party's in Common); an EffectState points at one
// combatant's entries, and the scene draws the icons and the HP changes the rules report.
class StatusRules {
public:
    StatusRules() = delete;

    // The rows of the table "rate" the status rules read.
    struct Rates {
        float hpLossPercent = 0; // rate 3, status 1
        float slowPercent = 100; // rate 4, status 2
        float slowSkipChance = 0; // rate 5, status 2
        float stunSkipChance = 0; // rate 6, status 3
        float regenPercent = 0; // rate 11, status 10

        static Rates load(const std::function<float(int)>& rate);
    };

    struct EffectState {
        std::map<int, int>& statusTurns;
        std::vector<int>& statusIds; // in the order first inflicted, drives the status icons
        std::map<int, int>& bdTurns;
        std::map<int, int>& bdRates;
        std::vector<int>& bdIds; // in the order first applied, drives the buff/debuff icon
        std::map<std::string, float>& speeds; // "speedOriginal", "currentSpeed"
        const std::map<std::string, float>& hp; // "maxHP"
    };

    // What one tick asks of the scene.
    struct Tick {
        bool ranOut = false; // the status list changed: rebuild the icons
        int damage = 0; // status 1, shown as an ordinary hit
        int heal = 0; // status 10
    };

    // The older scene's status 1 hurts like a hit of its inflicter: the base damage of its
    // attack against the carrier's defense, times a percent drawn from [low, high).
    struct PoisonHit {
        float attack = 0;
        float defense = 0;
        float lowPercent = 0; // rate 13
        float highPercent = 0; // rate 14
    };
    static int poisonHitDamage(const PoisonHit& hit);

    // Resistance above 100 spares a target of statuses 1-5 when % r + 1 lands above 100.
    static bool isSpared(int statusId, int resistance);
    // Turns add up; true when the id is new to the list (the icons need a rebuild). The caller
    // then ticks status 2 once and records status 4's inflicter.
    static bool inflict(EffectState& state, int statusId, int turns);
    // Turns add up, the rate is replaced by 100 + value, never below 0.
    static void applyBuff(EffectState& state, int kind, int turns, int value);
    // One turn of one status, with its rule; nothing when it is not carried. With `poisonHit`
    // status 1 hurts as in the older scene instead of by the share of "maxHP".
    static Tick tick(EffectState& state, int statusId, const Rates& rates, const PoisonHit* poisonHit = nullptr);
    // False when status 2 or 3 costs this turn; both draws are made when both are carried.
    static bool isMovable(const std::map<int, int>& statusTurns, const Rates& rates);
    // Clears one status at once; the speed is left as it is.
    static void unset(EffectState& state, int statusId);
    // One turn of every buff/debuff kind; a kind that runs out goes back to rate 100.
    static void reduceBuffTurns(EffectState& state);
    // The next position of the buff/debuff icon's one-second cycle through `count` kinds.
    static int nextIconIndex(int index, int count);
};
