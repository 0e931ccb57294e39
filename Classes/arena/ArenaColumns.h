#pragma once

// Columns the arena reads beyond those Common names.
namespace ArenaColumns {
// "chara_master" (row id - 1).
constexpr int CharaId = 0;
constexpr int CharaIcon = 3;
constexpr int CharaAnimation = 4;
constexpr int CharaAttribute = 5;
constexpr int CharaRarity = 6;
// "chara/chara_<id>" (row level - 1).
constexpr int LevelHp = 6;
// Reward tables "arena*_ranking" and "arena*_join": the least round or wins, then the amounts.
constexpr int RewardLeast = 0;
constexpr int RewardDiamond = 1;
constexpr int RewardCrystal = 2;
constexpr int RewardCoin = 3;
} // namespace ArenaColumns
