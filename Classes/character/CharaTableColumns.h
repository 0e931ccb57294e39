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
constexpr int SalePrice = 5;
} // namespace CharaLevel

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

// Table "chara_master" (row chara_id - 1): the two evolution phases and their materials.
namespace CharaMasterEvolution {
constexpr int Phase1LastCount = 12;
constexpr int Phase1Material = 15;
constexpr int Phase1MaterialNumber = 16;
constexpr int Phase2LastCount = 17;
constexpr int Phase2Material = 20;
constexpr int Phase2MaterialNumber = 21;
} // namespace CharaMasterEvolution

// Table "gousei_gewel": from how many skills a row applies, and its diamonds.
namespace SynthesisPrice {
constexpr int Skills = 0;
constexpr int Diamond = 1;
} // namespace SynthesisPrice
