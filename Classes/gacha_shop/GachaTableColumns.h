#pragma once

// Columns of the gacha's draw tables ("gacha", "spgacha", "gacha1" .. "gacha5"); the featured
// lists hold the chara id alone. The character tables' columns are in character/CharaTableColumns.h.
namespace GachaTable {
constexpr int CharaId = 0;
constexpr int Level = 1;
constexpr int Weight = 2;
} // namespace GachaTable
