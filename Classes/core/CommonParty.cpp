/*
 * Rebuilds the party's battle data from the deck stored in the database. Each member passes
 * through the same steps: level row, evolution overrides and factors, then one entry in every map
 * under its slot. The maps belong together, so a slot is either filled in all of them or absent
 * from all. The whole set is replaced on each call, which also resets current HP, skill counts and
 * effects to their starting values.
 */
#include "Common.h"

#include "WXSqlite.h"
#include "battle/BattleTableColumns.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <set>

namespace {

// A missing column reads as 0, which the range check in the party loop then rejects for chara_id
// and level.
int column(const WXSqlite::Row& row, const char* name)
{
    auto it = row.find(name);
    return it == row.end() ? 0 : it->second;
}

// "%f" text of a product, read back as the unevolved values are.
std::string evolved(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace

void Common::setUserCharaStatuses()
{
    // Cleared before the deck is read, so an empty deck leaves no members of an earlier party
    // behind.
    mUserCharaStatuses.clear();
    mUserCharaBattleStatuses.clear();
    mUserCharaSpeeds.clear();
    mUserCharaSkills.clear();
    mUserCharaSkillStatus.clear();
    mUserCharaStatus1Source.clear();
    mUserCharaStatus4Source.clear();
    mUserCharaSkillBDTurns.clear();
    mUserCharaSkillBDRates.clear();
    mUserCharaStatusResistances.clear();
    mUserCharaSkillIndex.clear();

    auto* db = WXSqlite::getInstance();
    // The ordering rides along in the condition text; slots are handed out in this order.
    auto deck = db->selectData("id, chara_id, level, leader_flag", "user_character", "deck_number > 0 ORDER BY deck_number ASC");
    if (deck.empty())
        return;
    Table master = getCSV("chara_master");
    // Slot 0 is kept for the leader, so the others count from 1.
    int nextSlot = 1;
    for (const auto& member : deck) {
        const int id = column(member, "id");
        const int charaId = column(member, "chara_id");
        const int level = column(member, "level");
        const bool leader = column(member, "leader_flag") != 0;
        Table levels = getCSV("chara/chara_" + std::to_string(charaId));
        // Without its master or level row a member has no numbers to fight with.
        if (charaId < 1 || charaId > static_cast<int>(master.size()) || level < 1
            || level > static_cast<int>(levels.size())) {
            engine::log("party: deck row %d (chara %d, level %d) has no chara_master or level row, left out", id,
                        charaId, level);
            continue;
        }
        const int row = charaId - 1;
        std::string icon = cell(master, row, CharaMasterParty::IconId);
        std::string ssid = cell(master, row, CharaMasterParty::SSId);
        IntMap evolution = getCharaEvolution(id);
        // Indexing a missing key yields 0, and 0 means no override, so an unevolved character
        // keeps the icon and figure of its master row.
        if (evolution["SSID"] != 0)
            ssid = std::to_string(evolution["SSID"]);
        if (evolution["iconID"] != 0)
            icon = std::to_string(evolution["iconID"]);

        std::string hp = cell(levels, level - 1, CharaLevel::HP);
        std::string attack = cell(levels, level - 1, CharaLevel::Attack);
        std::string defense = cell(levels, level - 1, CharaLevel::Defense);
        std::string speed = cell(levels, level - 1, CharaLevel::Speed);
        // The factors are percents, and count 1 uses row 0. With count 2 and an HP factor of 120
        // in row 1, a base HP of 150 becomes 150 * 1.2 = "180.000000".
        if (const int count = evolution["count"]; count != 0) {
            Table factors = getCSV("evolution");
            auto factor = [&](int col) { return cellInt(factors, count - 1, col) * 0.01; };
            hp = evolved(static_cast<double>(stoi(hp)) * factor(EvolutionTable::HP));
            attack = evolved(static_cast<double>(stoi(attack)) * factor(EvolutionTable::Attack));
            defense = evolved(static_cast<double>(stoi(defense)) * factor(EvolutionTable::Defense));
            // Speed is parsed as a float to keep its fraction; the other three stats enter the
            // product as whole numbers.
            speed = evolved(static_cast<double>(stof(speed)) * factor(EvolutionTable::Speed));
        }

        // If the second of three deck members leads, the slots come out as 1, 0, 2. When no leader
        // is kept, slot 0 stays absent.
        const int slot = leader ? 0 : nextSlot;
        mUserCharaStatuses[slot] = { { "charaID", charaId },
                                     { "level", level },
                                     { "charaIconID", stoi(icon) },
                                     { "SSID", stoi(ssid) },
                                     { "attributeID", cellInt(master, row, CharaMasterParty::Attribute) },
                                     { "rarity", cellInt(master, row, CharaMasterParty::Rarity) },
                                     // A float cast truncates toward zero.
                                     { "criticalRate", static_cast<int>(getRate(1)) },
                                     { "criticalDamage", static_cast<int>(getRate(2)) },
                                     { "recoverySkill", 100 },
                                     { "coefficientWeak", 0 },
                                     { "coefficientStrong", 0 } };
        // The tables hold a single attack and a single defense, so the physical and magic values
        // start out equal, and current HP starts full.
        mUserCharaBattleStatuses[slot] = { { "maxHP", stof(hp) },           { "currentHP", stof(hp) },
                                           { "physicsAttack", stof(attack) }, { "magicAttack", stof(attack) },
                                           { "physicsDefense", stof(defense) }, { "magicDefense", stof(defense) } };
        mUserCharaSpeeds[slot] = { { "speedOriginal", stof(speed) }, { "currentSpeed", stof(speed) } };

        std::vector<std::map<std::string, std::string>> skills;
        // The entry at index 0 is always this built-in skill with id 0, so the list is never empty
        // and the starting skill index of 0 is valid even for a character that has learned
        // nothing.
        skills.push_back({ { "skillID", "0" }, { "count", "∞" }, { "name", getText(59) }, { "needNum", "0" } });
        Table skillMaster = getCSV("skill_master");
        for (const auto& learned : db->selectData("skill_id, count", "character_skill",
                                                  "user_character_id = " + std::to_string(id))) {
            const int skillId = column(learned, "skill_id");
            // Skill ids start at 1, so skill 7 takes its name and needed number from row 6. A row
            // missing there gives empty texts but keeps the skill in the list.
            skills.push_back({ { "skillID", std::to_string(skillId) },
                               { "count", std::to_string(column(learned, "count")) },
                               { "name", cell(skillMaster, skillId - 1, SkillMaster::Name) },
                               { "needNum", cell(skillMaster, skillId - 1, SkillMaster::NeedNum) } });
        }
        mUserCharaSkills[slot] = skills;

        auto& status = mUserCharaSkillStatus[slot];
        status.clear();
        // Keys run from 1, not 0, here and in the loops below.
        for (int k = 1; k <= 10; ++k)
            status[k] = 0;
        auto& turns = mUserCharaSkillBDTurns[slot];
        auto& rates = mUserCharaSkillBDRates[slot];
        turns.clear();
        rates.clear();
        for (int k = 1; k <= 11; ++k) {
            turns[k] = 0;
            // An absent map key would read as 0, so the rates, like the resistances further down,
            // must be written out as 100.
            rates[k] = 100;
        }
        auto& resistances = mUserCharaStatusResistances[slot];
        resistances.clear();
        for (int k = 1; k <= 5; ++k)
            resistances[k] = 100;
        mUserCharaStatus1Source[slot] = -1;
        mUserCharaStatus4Source[slot] = -1;
        mUserCharaSkillIndex[slot] = 0;
        // Advanced only once a member is fully stored, so rows left out above cause no gap in the
        // slots.
        if (!leader)
            ++nextSlot;
    }
}
