#pragma once

#include "Common.h"

#include <vector>

// One enemy of a line-up as the stage or the arena names it, for either battle scene. Stats of
// -1.0 take the character's own at its level.
struct EnemyEntry {
    int charaID = 0;
    int level = 0;
    float hp = -1.0f;
    float attack = -1.0f;
    float defense = -1.0f;
    float speed = -1.0f;
    float dropRate = 0;
    int evolution = 0;   // PVP only
    bool fullHP = false; // a PVP opponent: no saved HP rows

    // Row `row` of a stage's wave table.
    static EnemyEntry fromStageRow(const Common::Table& table, int row);
    // The current arena round's enemies; a PVP opponent's members with their own values.
    static std::vector<EnemyEntry> arenaRound();
    // `value`, or column `column` of the level table's row `row` when it is -1.0.
    static float ownUnlessSet(float value, const Common::Table& levels, int row, int column);
    // The HP a daily (1) or weekly (2) arena enemy kept from the round's earlier battles; false
    // when it is down or has no row.
    static bool savedArenaHP(int arenaMode, int index, float& maxHP, float& currentHP);
};
