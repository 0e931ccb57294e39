#pragma once

#include "Common.h"

#include <functional>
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

    // The two sides of a battle: their int statuses (whose keys are the combatants) and the
    // four maps of one combatant.
    struct Sides {
        std::map<int, std::map<std::string, int>>& party;
        std::map<int, std::map<std::string, int>>& enemies;
        std::function<Target(bool isParty, int index)> target;
    };

    // The party of `Common` against the enemies held in these four maps, keyed by index.
    static Sides againstParty(std::map<int, std::map<std::string, int>>& enemyStatuses,
                              std::map<int, std::map<std::string, float>>& enemyBattle,
                              std::map<int, std::map<std::string, float>>& enemySpeeds,
                              std::map<int, std::map<int, int>>& enemyResistances);

    // Every item the player owns ("item" rows), each reaching the sides its row names.
    static void applyOwnedItems(const Sides& sides);
    // Ability `abilityId` (0 none) of the holder `index` of one side.
    static void applyAbility(const Sides& sides, bool isParty, int index, int abilityId);
    // Row `row` of "item_master" or "ability_master" for a holder (an item: party, -1).
    static void applyRow(const Sides& sides, const Common::Table& master, int row, bool holderIsParty, int holder);
    // The abilities of levels 1 to `level` of character `charaID`, in level order (0 for none).
    static std::vector<int> learnedAbilities(int charaID, int level);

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
