#pragma once

// Table "arenavs": the PVP handicap by level gap, percents per stat.
namespace ArenaVs {
constexpr int Gap = 0;
constexpr int HP = 1;
constexpr int Attack = 2;
constexpr int Defense = 3;
constexpr int Speed = 4;
} // namespace ArenaVs
