/*
 * Turns item and ability rows into changes of combatants' stats and resistances. `applyOwnedItems`
 * and `applyAbility` find the row and hand it to `applyRow`, which picks the side, has `targets`
 * choose the combatants and then changes resistance and stat of each. The writes go through the
 * references in `Target`, straight into the maps behind `Sides`. Nothing records what was applied,
 * so applying a row twice changes the stats twice.
 */
#include "battle/Modifier.h"

#include "ModifierTableColumns.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"

#include <algorithm>

namespace {

float scaled(float value, int percent)
{
    // `percent` is the whole factor, not the change: 200 at 120 gives 240.
    return static_cast<float>(static_cast<double>(value) * (percent * 0.01));
}

void multiply(float& value, int amount)
{
    // `amount` is the change, so 20 means a factor of 120 percent; at -100 or below the value ends
    // at 0, not negative.
    value = std::max(0.f, scaled(value, amount + 100));
}

void add(int& value, int amount, int floor)
{
    value = std::max(floor, value + amount);
}

} // namespace

Modifier::Sides Modifier::againstParty(std::map<int, std::map<std::string, int>>& enemyStatuses,
                                       std::map<int, std::map<std::string, float>>& enemyBattle,
                                       std::map<int, std::map<std::string, float>>& enemySpeeds,
                                       std::map<int, std::map<int, int>>& enemyResistances)
{
    auto* common = Common::getInstance();
    // The lambda holds references to the four enemy maps, so these must outlive the returned
    // `Sides`.
    return { common->mUserCharaStatuses, enemyStatuses,
             [common, &enemyStatuses, &enemyBattle, &enemySpeeds, &enemyResistances](bool isParty, int index) {
                 if (isParty)
                     return Target { common->mUserCharaStatuses[index], common->mUserCharaBattleStatuses[index],
                                     common->mUserCharaSpeeds[index], common->mUserCharaStatusResistances[index] };
                 return Target { enemyStatuses[index], enemyBattle[index], enemySpeeds[index], enemyResistances[index] };
             } };
}

void Modifier::applyOwnedItems(const Sides& sides)
{
    auto items = WXSqlite::getInstance()->selectData("id", "item", "id > 0");
    if (items.empty())
        return;
    const Common::Table master = Common::getInstance()->getCSV("item_master");
    for (auto& item : items) {
        const int row = item["id"] - 1;
        if (row < 0 || row >= static_cast<int>(master.size())) {
            engine::log("Modifier: owned item %d has no item_master row", item["id"]);
            continue;
        }
        applyRow(sides, master, row, true, -1);
    }
}

void Modifier::applyAbility(const Sides& sides, bool isParty, int index, int abilityId)
{
    if (abilityId == 0)
        return;
    const Common::Table master = Common::getInstance()->getCSV("ability_master");
    if (abilityId < 1 || abilityId > static_cast<int>(master.size())) {
        engine::log("Modifier: ability %d has no ability_master row", abilityId);
        return;
    }
    applyRow(sides, master, abilityId - 1, isParty, index);
}

void Modifier::applyRow(const Sides& sides, const Common::Table& master, int row, bool holderIsParty, int holder)
{
    auto* common = Common::getInstance();
    const int kind = common->cellInt(master, row, ModifierColumn::Target);
    // Kinds 1 and 2 reach the holder's opponents, the others its own side.
    const bool party = kind == 1 || kind == 2 ? !holderIsParty : holderIsParty;
    // Chosen once for both changes: with a kind that draws one combatant, the resistance and the
    // stat land on the same one. Kind 0 needs the holder to be a key of the side, so an item's -1
    // finds nobody there.
    const std::vector<int> reached = targets(party ? sides.party : sides.enemies, kind, holder,
                                             common->cellInt(master, row, ModifierColumn::Attribute));
    const int status = common->cellInt(master, row, ModifierColumn::Status);
    if (status != 0)
        for (int index : reached)
            changeResistance(sides.target(party, index), status, common->cellInt(master, row, ModifierColumn::Resist));
    const int stat = common->cellInt(master, row, ModifierColumn::Stat);
    for (int index : reached)
        changeStat(sides.target(party, index), stat, common->cellInt(master, row, ModifierColumn::Amount));
}

std::vector<int> Modifier::learnedAbilities(int charaID, int level)
{
    auto* common = Common::getInstance();
    const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(charaID));
    std::vector<int> abilities;
    // The row of `level` itself is included before the loop stops; if no row has that level, the
    // whole table is taken.
    for (int row = 0; row < static_cast<int>(levels.size()); ++row) {
        abilities.push_back(common->cellInt(levels, row, CharaLevelAbility::AbilityId));
        if (common->cellInt(levels, row, CharaLevelAbility::Level) == level)
            break;
    }
    return abilities;
}

std::vector<int> Modifier::targets(const std::map<int, std::map<std::string, int>>& side, int kind, int holder,
                                   int attribute)
{
    std::vector<int> members;
    for (const auto& [index, stats] : side)
        members.push_back(index);
    std::vector<int> reached;
    if (kind == 0) {
        if (side.count(holder))
            reached.push_back(holder);
    } else if (kind == 1 || kind == 3) {
        if (!members.empty())
            reached.push_back(members[engine::arc4random() % members.size()]);
    } else if (kind == 2 || kind == 4) {
        reached = members;
    }
    // Attribute 0 means no filter; with one set, a combatant without an `attributeID` drops out
    // too.
    if (attribute != 0)
        reached.erase(std::remove_if(reached.begin(), reached.end(),
                                     [&](int index) {
                                         const auto& stats = side.at(index);
                                         auto found = stats.find("attributeID");
                                         return found == stats.end() || found->second != attribute;
                                     }),
                      reached.end());
    return reached;
}

void Modifier::changeResistance(Target target, int status, int amount)
{
    // Looked up with find, since operator[] would give the combatant a rate it does not have.
    auto rate = target.resistances.find(status);
    if (rate == target.resistances.end()) {
        engine::log("Modifier: no resistance for status %d", status);
        return;
    }
    rate->second += amount;
}

// `target` is a copy, but its members are references, so the changes reach the combatant's own
// maps.
void Modifier::changeStat(Target target, int kind, int amount)
{
    switch (kind) {
    case 1: multiply(target.battle["physicsAttack"], amount); break;
    case 2: multiply(target.battle["physicsDefense"], amount); break;
    case 3: multiply(target.battle["magicAttack"], amount); break;
    case 4: multiply(target.battle["magicDefense"], amount); break;
    case 5: {
        // The speed value moves against the amount: from 100, an amount of 25 gives 100 / 1.25 =
        // 80, and -25 gives 100 * 1.25 = 125. `currentSpeed` is set to the new value too, dropping
        // whatever it held.
        float& speed = target.speeds["speedOriginal"];
        speed = amount >= 0 ? static_cast<float>(static_cast<double>(speed) / ((amount + 100) * 0.01))
                            : scaled(speed, 100 - amount);
        target.speeds["currentSpeed"] = speed;
        break;
    }
    case 6: add(target.stats["criticalRate"], amount, 0); break;
    // A combatant without the entry starts from 0, so an amount of 20 ends at the floor of 100.
    case 7: add(target.stats["criticalDamage"], amount, 100); break;
    case 8: {
        float& maxHP = target.battle["maxHP"];
        float& currentHP = target.battle["currentHP"];
        // The old maximum is kept to tell whether the combatant was full. With 20, 1000/1000
        // becomes 1200/1200 and 600/1000 becomes 600/1200; with -50, 600/1000 becomes 500/500.
        const float before = maxHP;
        multiply(maxHP, amount);
        // A full combatant stays full; a wounded one keeps its HP under the new maximum.
        if (currentHP == before || currentHP > maxHP)
            currentHP = maxHP;
        break;
    }
    case 9: add(target.stats["recoverySkill"], amount, 0); break;
    case 10: target.stats["coefficientWeak"] += amount; break;
    case 11: target.stats["coefficientStrong"] += amount; break;
    default: break;
    }
}
