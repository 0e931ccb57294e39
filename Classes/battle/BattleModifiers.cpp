#include "battle/Battle.h"

#include "battle/Modifier.h"

#include "Common.h"
#include "ModifierTableColumns.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"

using namespace engine;

namespace {

// The abilities of levels 1 to `level` of character `charaID`, in level order (0 for none).
std::vector<int> learnedAbilities(int charaID, int level)
{
    auto* common = Common::getInstance();
    const Common::Table levels = common->getCSV("chara/chara_" + std::to_string(charaID));
    std::vector<int> abilities;
    for (int row = 0; row < static_cast<int>(levels.size()); ++row) {
        abilities.push_back(common->cellInt(levels, row, CharaLevelAbility::AbilityId));
        if (common->cellInt(levels, row, CharaLevelAbility::Level) == level)
            break;
    }
    return abilities;
}

} // namespace

// One item or ability row applied for a holder on side `holderIsParty` (an item: party, -1).
void Battle::applyModifier(const Common::Table& master, int row, bool holderIsParty, int holder)
{
    auto* common = Common::getInstance();
    const int kind = common->cellInt(master, row, ModifierColumn::Target);
    const bool party = kind == 1 || kind == 2 ? !holderIsParty : holderIsParty;
    auto& statuses = party ? common->mUserCharaStatuses : mEnemyCharaStatuses;
    const std::vector<int> targets
        = Modifier::targets(statuses, kind, holder, common->cellInt(master, row, ModifierColumn::Attribute));
    auto target = [&](int index) {
        if (party)
            return Modifier::Target { common->mUserCharaStatuses[index], common->mUserCharaBattleStatuses[index],
                                      common->mUserCharaSpeeds[index], common->mUserCharaStatusResistances[index] };
        return Modifier::Target { mEnemyCharaStatuses[index], mEnemyCharaBattleStatuses[index], mEnemyCharaSpeeds[index],
                                  mEnemyCharaStatusResistances[index] };
    };
    const int status = common->cellInt(master, row, ModifierColumn::Status);
    if (status != 0)
        for (int index : targets)
            Modifier::changeResistance(target(index), status, common->cellInt(master, row, ModifierColumn::Resist));
    const int stat = common->cellInt(master, row, ModifierColumn::Stat);
    for (int index : targets)
        Modifier::changeStat(target(index), stat, common->cellInt(master, row, ModifierColumn::Amount));
}

void Battle::operateItems()
{
    auto items = WXSqlite::getInstance()->selectData("id", "item", "id > 0");
    if (items.empty())
        return;
    const Common::Table master = Common::getInstance()->getCSV("item_master");
    for (auto& item : items) {
        const int row = item["id"] - 1;
        if (row < 0 || row >= static_cast<int>(master.size())) {
            log("Battle: owned item %d has no item_master row", item["id"]);
            continue;
        }
        applyModifier(master, row, true, -1);
    }
}

void Battle::operateAbility(bool isParty, int index, int abilityId)
{
    if (abilityId == 0)
        return;
    const Common::Table master = Common::getInstance()->getCSV("ability_master");
    if (abilityId < 1 || abilityId > static_cast<int>(master.size())) {
        log("Battle: ability %d has no ability_master row", abilityId);
        return;
    }
    applyModifier(master, abilityId - 1, isParty, index);
}

void Battle::operateAbilities()
{
    auto deck = WXSqlite::getInstance()->selectData("chara_id, level, leader_flag", "user_character",
                                                    "deck_number > 0 ORDER BY deck_number ASC");
    int next = 1;
    for (auto& member : deck) {
        const int slot = member["leader_flag"] != 0 ? 0 : next++;
        for (int id : learnedAbilities(member["chara_id"], member["level"]))
            operateAbility(true, slot, id);
    }
    const auto enemies = mEnemyCharaStatuses;
    for (const auto& [index, stats] : enemies)
        for (int id : learnedAbilities(stats.at("charaID"), stats.at("level")))
            operateAbility(false, index, id);
}
