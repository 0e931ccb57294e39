#pragma once

// Columns of the tables "stage_master" and "spstage_master" (one row per stage).
namespace StageMaster {
constexpr int Id = 0;
constexpr int Name = 1;
constexpr int Background = 2;
constexpr int Music = 3;
constexpr int WavesToBoss = 4;
} // namespace StageMaster

// Columns of the character level tables "chara/chara_%d" (row level - 1).
namespace CharaLevel {
constexpr int Coins = 5; // what a kill of this level pays
constexpr int HP = 6;
constexpr int Attack = 7;
constexpr int Defense = 8;
constexpr int Speed = 9;
} // namespace CharaLevel

// Columns of table "chara_master" (row chara_id - 1) that the party reads.
namespace CharaMasterParty {
constexpr int Name = 1;
constexpr int IconId = 3;
constexpr int SSId = 4;
constexpr int Attribute = 5;
constexpr int Rarity = 6;
constexpr int Effects = 11; // the basic attack's effect names, joined by "+"
} // namespace CharaMasterParty

// Table "evolution" (row count - 1): percent factors of HP, attack, defense and speed.
namespace EvolutionTable {
constexpr int HP = 1;
constexpr int Attack = 2;
constexpr int Defense = 3;
constexpr int Speed = 4;
} // namespace EvolutionTable

// Table "skill_master" (row skill_id - 1).
namespace SkillMaster {
constexpr int Name = 1;
constexpr int Physical = 8;
constexpr int Magic = 9;
constexpr int NeedNum = 16;
} // namespace SkillMaster

// Columns of table "item_master" (one row per item) that a dropped item shows.
namespace ItemMasterDrop {
constexpr int Name = 1;
constexpr int Coins = 13; // paid instead when the item is owned
constexpr int Picture = 14;
} // namespace ItemMasterDrop

// The rest of "skill_master" that a skill's resolution reads.
namespace SkillMaster {
constexpr int Effects = 4; // effect names joined by "+"
constexpr int Target = 5;
constexpr int Category = 6;
constexpr int Filter = 7;
constexpr int Heal = 10;
constexpr int Turns = 11;
constexpr int Status = 12;
constexpr int StatusChance = 13;
constexpr int BuffKind = 14;
constexpr int BuffChange = 15;
} // namespace SkillMaster
