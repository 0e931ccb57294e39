#pragma once

// Columns the character screens read beyond those of the battle (BattleTableColumns.h).
#include "battle/BattleTableColumns.h"

// Table "chara_master" (row chara_id - 1).
namespace CharaMasterSheet {
constexpr int Name = 1;
constexpr int BarHP = 7; // bars: ten times the value is the bar's percentage
constexpr int BarSpeed = 8;
constexpr int BarAttack = 9;
constexpr int BarDefense = 10;
} // namespace CharaMasterSheet

// Level tables "chara/chara_<chara_id>" (row level - 1).
namespace CharaLevel {
constexpr int Level = 0;
constexpr int SkillId = 1; // learned at this level, 0 for none
constexpr int SkillCount = 2;
constexpr int AbilityId = 3; // learned at this level, 0 for none
constexpr int LevelUpCoin = 4;
} // namespace CharaLevel

// Table "skill_master" (row id - 1); its category and status chance (a "0" chance is shown
// as "100") stand with the battle's columns.
namespace SkillMaster {
constexpr int Description = 2;
constexpr int Icon = 3;
} // namespace SkillMaster

// Table "ability_master" (row id - 1).
namespace AbilityMaster {
constexpr int Name = 1;
constexpr int Description = 2;
} // namespace AbilityMaster

// Table "lvbreakthrough": one break-through level per row, ascending.
namespace Breakthrough {
constexpr int Level = 0;
constexpr int Diamond = 1;
} // namespace Breakthrough
