#include "battle/Fight.h"

#include "battle/AbilityBanners.h"
#include "battle/BattleTableColumns.h"
#include "battle/FightWidgets.h"
#include "battle/Modifier.h"

#include "Animations.h"
#include "Common.h"
#include "ModifierTableColumns.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"

#include <algorithm>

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

void Fight::applyModifier(const Common::Table& master, int row, bool ownerIsParty, int owner)
{
    auto* common = Common::getInstance();
    const int kind = common->cellInt(master, row, ModifierColumn::Target);
    if (kind < 0 || kind > 4 || (kind == 0 && owner < 0))
        return;
    const bool party = kind == 1 || kind == 2 ? !ownerIsParty : ownerIsParty;
    auto& statuses = party ? common->mUserCharaStatuses : mEnemyCharaStatuses;
    std::vector<int> members;
    for (const auto& [index, stats] : statuses)
        members.push_back(index);

    std::vector<int> targets;
    if (kind == 0) {
        if (statuses.count(owner))
            targets.push_back(owner);
    } else if (kind == 1 || kind == 3) {
        if (!members.empty())
            targets.push_back(members[engine::arc4random() % members.size()]);
    } else {
        targets = members;
    }
    // The draw comes before the filter: a drawn member of another attribute is no target.
    const int attribute = common->cellInt(master, row, ModifierColumn::Attribute);
    if (attribute != 0)
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [&](int index) { return statuses[index]["attributeID"] != attribute; }),
                      targets.end());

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
    if (stat != 0)
        for (int index : targets)
            Modifier::changeStat(target(index), stat, common->cellInt(master, row, ModifierColumn::Amount));
}

void Fight::operateItems()
{
    auto items = WXSqlite::getInstance()->selectData("id", "item", "id > 0");
    if (items.empty())
        return;
    const Common::Table master = Common::getInstance()->getCSV("item_master");
    for (auto& item : items) {
        const int row = item["id"] - 1;
        if (row < 0 || row >= static_cast<int>(master.size())) {
            log("Fight: owned item %d has no item_master row", item["id"]);
            continue;
        }
        applyModifier(master, row, true, -1);
    }
}

void Fight::operateAbility(bool isParty, int index, int abilityId)
{
    if (abilityId == 0)
        return;
    const Common::Table master = Common::getInstance()->getCSV("ability_master");
    if (abilityId < 1 || abilityId > static_cast<int>(master.size())) {
        log("Fight: ability %d has no ability_master row", abilityId);
        return;
    }
    applyModifier(master, abilityId - 1, isParty, index);
}

void Fight::operateAbilities()
{
    const Common::Table master = Common::getInstance()->getCSV("ability_master");
    auto deck = WXSqlite::getInstance()->selectData("chara_id, level, leader_flag", "user_character",
                                                    "deck_number > 0 ORDER BY deck_number ASC");
    int nextSlot = 1;
    for (auto& member : deck) {
        const int slot = member["leader_flag"] != 0 ? 0 : nextSlot++;
        std::vector<int> shown;
        for (int id : learnedAbilities(member["chara_id"], member["level"])) {
            operateAbility(true, slot, id);
            if (id != 0)
                shown.push_back(id);
        }
        if (Node* body = getChildByTag(slot); body && slot < PARTY_PLACES)
            showAbilityNames(shown, master, body->getPosition());
    }
    const auto enemies = mEnemyCharaStatuses;
    for (const auto& [index, stats] : enemies) {
        std::vector<int> shown;
        for (int id : learnedAbilities(stats.at("charaID"), stats.at("level"))) {
            operateAbility(false, index, id);
            if (id != 0)
                shown.push_back(id);
        }
        if (Node* body = getChildByTag(TAG_ENEMY_BODY + index))
            showAbilityNames(shown, master, body->getPosition());
    }
}

void Fight::showAbilityNames(std::vector<int> abilities, const Common::Table& master, Vec2 anchor)
{
    AbilityBanners::show(this, std::move(abilities), master, anchor);
}
