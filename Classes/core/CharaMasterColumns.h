#pragma once

// Columns of table "chara_master" (row chara_id - 1).
namespace CharaMaster {
constexpr int Phase1LastEvolution = 12;  // last evolution count of phase 1
constexpr int Phase1IconId = 13;
constexpr int Phase1SSId = 14;
constexpr int Phase2LastEvolution = 17;  // last evolution count of phase 2
constexpr int Phase2IconId = 18;
constexpr int Phase2SSId = 19;
} // namespace CharaMaster
