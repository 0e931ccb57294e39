#pragma once

// Columns that "item_master" (row item id - 1) and "ability_master" (row ability id - 1)
// share: who is changed and how.
namespace ModifierColumn {
constexpr int Name = 1;
constexpr int Target = 3;
constexpr int Attribute = 4; // 0: any target
constexpr int Status = 5;    // resistance changed; 0 none
constexpr int Resist = 6;
constexpr int Stat = 7; // stat kind 1-11; 0 none
constexpr int Amount = 8;
} // namespace ModifierColumn

// Column of the character level tables "chara/chara_%d" beside the stats.
namespace CharaLevelAbility {
constexpr int Level = 0;
constexpr int SkillId = 1;
constexpr int SkillCount = 2;
constexpr int AbilityId = 3;
} // namespace CharaLevelAbility
