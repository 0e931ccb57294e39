#pragma once

#include <map>
#include <string>

// The rows both battle scenes write when a battle ends: stage progress and the first-clear
// bonus, the arena's round with its enemies' HP rows, and PVP points. The scenes differ only
// in the enemy HP table they hand over.
class BattleResults {
public:
    BattleResults() = delete;

    using EnemyHP = std::map<int, std::map<std::string, float>>;

    // A story victory's progress: on a first clear the next stage's row, stage_id + 1, mission 7
    // and the first-clear diamonds of "shop_kakin"'s first row, in one transaction; a special
    // stage's clear flag. True when nothing was unlocked (a replay or the last stage).
    static bool setNextStage();
    // Whether the first clear just written paid its bonus (then the header shows it): false
    // when nothing was paid.
    static bool payFirstClearBonus();
    // The daily or weekly arena's next round (the last one stays) and its enemies' HP rows.
    static void setNextRound();
    // A PVP win's points and its loss taken back; a loss books nothing.
    static void setPVPResult(bool win);
    // The enemies' HP, rounded up, for the next battle of the round; with every enemy down the
    // round is won instead.
    static void saveEnemyCharacterHPs(const EnemyHP& enemies);
    // The arena's enemy HP table: daily or weekly.
    static std::string arenaEnemyTable();
};
