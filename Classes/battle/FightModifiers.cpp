/*
 * Applies owned items and learned abilities to both sides and shows the names of the abilities
 * above the figures. operateAbilities walks the party's deck and then the enemies, passes each
 * learned id to operateAbility and collects the non-zero ones for showAbilityNames. The
 * calculations are left to Modifier, which is handed the enemy maps held by this class.
 */
#include "battle/Fight.h"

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

constexpr int kShownAbilities = 10;

} // namespace

void Fight::operateItems()
{
    Modifier::applyOwnedItems(
        Modifier::againstParty(mEnemyCharaStatuses, mEnemyCharaBattleStatuses, mEnemyCharaSpeeds, mEnemyCharaStatusResistances));
}

// index is a party slot or an enemy index, depending on isParty.
void Fight::operateAbility(bool isParty, int index, int abilityId)
{
    Modifier::applyAbility(
        Modifier::againstParty(mEnemyCharaStatuses, mEnemyCharaBattleStatuses, mEnemyCharaSpeeds, mEnemyCharaStatusResistances),
        isParty, index, abilityId);
}

void Fight::operateAbilities()
{
    const Common::Table master = Common::getInstance()->getCSV("ability_master");
    auto deck = WXSqlite::getInstance()->selectData("chara_id, level, leader_flag", "user_character",
                                                    "deck_number > 0 ORDER BY deck_number ASC");
    int nextSlot = 1;
    for (auto& member : deck) {
        // The leader takes slot 0 wherever its row stands, and the others count up from 1 in deck
        // order. Leader flags of 0, 1, 0 give the slots 1, 0, 2.
        const int slot = member["leader_flag"] != 0 ? 0 : nextSlot++;
        std::vector<int> shown;
        for (int id : Modifier::learnedAbilities(member["chara_id"], member["level"])) {
            operateAbility(true, slot, id);
            // Id 0 has no row in the ability table, so it must not reach showAbilityNames, which
            // looks up row id - 1.
            if (id != 0)
                shown.push_back(id);
        }
        // Party figures are tagged with their bare slot number. The bound keeps a longer deck from
        // picking up a node that has such a tag for another purpose; the abilities themselves have
        // been applied by then.
        if (Node* body = getChildByTag(slot); body && slot < PARTY_PLACES)
            showAbilityNames(shown, master, body->getPosition());
    }
    // The loop runs over a copy, so it stays valid whatever operateAbility does to the live map.
    // The at() calls below throw if an enemy lacks an id or level.
    const auto enemies = mEnemyCharaStatuses;
    for (const auto& [index, stats] : enemies) {
        std::vector<int> shown;
        for (int id : Modifier::learnedAbilities(stats.at("charaID"), stats.at("level"))) {
            operateAbility(false, index, id);
            if (id != 0)
                shown.push_back(id);
        }
        if (Node* body = getChildByTag(TAG_ENEMY_BODY + index))
            showAbilityNames(shown, master, body->getPosition());
    }
}

// Takes the list by value because drawing removes entries from it. Up to ten abilities appear in
// their given order; ids must be 1 or higher.
void Fight::showAbilityNames(std::vector<int> abilities, const Common::Table& master, Vec2 anchor)
{
    std::vector<int> shown;
    const bool closing = abilities.size() > static_cast<std::size_t>(kShownAbilities);
    if (closing) {
        for (int n = 0; n < kShownAbilities; ++n) {
            // Erasing what was drawn keeps an entry from being picked twice. With 12 abilities,
            // ten are shown in random order and two are left out.
            const std::size_t drawn = engine::arc4random() % abilities.size();
            shown.push_back(abilities[drawn]);
            abilities.erase(abilities.begin() + static_cast<std::ptrdiff_t>(drawn));
        }
    } else {
        shown = abilities;
    }
    auto addEntry = [&](int position, const std::string& iconPicture, const std::string& text) {
        auto* entry = Node::create();
        entry->setVisible(false);
        entry->setContentSize(Size(20, 20));
        entry->setPosition(anchor.x - 120, anchor.y + 40);
        addChild(entry, 100, "abilityName");
        auto* icon = Sprite::create(iconPicture);
        icon->setScale(0.6f);
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(0, 10);
        entry->addChild(icon, 0, "icon");
        auto* label = FightWidgets::label(text, 20, 3);
        label->setAnchorPoint(Vec2(0, 0.5f));
        // The content size ignores the scale, so the factor 0.6 is applied again: an icon 50 wide
        // puts the text at 30.
        label->setPosition(icon->getContentSize().width * 0.6f, 10);
        entry->addChild(label, 0, "name");
        entry->runAction(Animations::abilityNameAction(position));
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Ids count from 1 and table rows from 0.
        const int row = shown[i] - 1;
        const std::string buff = Common::cell(master, row, ModifierColumn::Stat);
        // A Stat cell of "0" means the ability affects no stat, and its picture then comes from
        // the Status column.
        const std::string icon = buff != "0" ? "buff/icon_buff_" + buff + ".png"
                                             : "buff/icon_status_" + Common::cell(master, row, ModifierColumn::Status) + ".png";
        addEntry(static_cast<int>(i), icon, Common::cell(master, row, ModifierColumn::Name));
    }
    if (closing)
        addEntry(kShownAbilities, "btn_gobuff.png", Common::getInstance()->getText(89));
}
