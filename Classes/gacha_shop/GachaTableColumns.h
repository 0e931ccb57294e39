#pragma once

// Columns of the tables the gacha reads.
namespace GachaTable {

// A draw table ("gacha", "spgacha", "gacha1" .. "gacha5"); featured lists hold the id alone.
constexpr int CharaId = 0;
constexpr int Level = 1;
constexpr int Weight = 2;

// "chara_master" (row chara id - 1).
constexpr int MasterName = 1;
constexpr int MasterSSId = 4;
constexpr int MasterAttribute = 5;
constexpr int MasterRarity = 6;
constexpr int MasterGradeHp = 7;
constexpr int MasterGradeSpeed = 8;
constexpr int MasterGradeAttack = 9;
constexpr int MasterGradeDefense = 10;

// "chara/chara_%d" (row level - 1).
constexpr int LevelLevel = 0;
constexpr int LevelSkill = 1;
constexpr int LevelSkillCount = 2;
constexpr int LevelHp = 6;
constexpr int LevelAttack = 7;
constexpr int LevelDefense = 8;
constexpr int LevelSpeed = 9;

} // namespace GachaTable
