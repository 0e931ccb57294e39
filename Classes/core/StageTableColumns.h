#pragma once

// Columns of the stage wave tables "stage/stage_%d" and "spstage/spstage_%d" (one row per
// enemy kind of the stage).
namespace StageWave {
constexpr int CharaId = 0;
constexpr int Level = 1;
constexpr int Weight = 2;
constexpr int Boss = 3; // "1" marks a boss row
constexpr int DropRate = 4;
constexpr int HP = 5; // stats: "-1.0" takes the character's own value at the level
constexpr int Attack = 6;
constexpr int Defense = 7;
constexpr int Speed = 8;
} // namespace StageWave

// Column of "stage_master" / "spstage_master" beside the ones the battle shell names.
namespace StageMasterEscorts {
constexpr int Escorts = 5; // escorts drawn into the boss wave
} // namespace StageMasterEscorts
