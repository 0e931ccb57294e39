/*
 * Applies the rules of StatusRules to a combatant of either side and shows the outcome.
 * effectState gathers the combatant's separate tables into one state, which the rules work on, and
 * changeHP and the icon methods bring the result to the screen. The methods that use effectState
 * first ask hasCombatant, because indexing the battle status map with an unknown index would
 * create an empty entry.
 */
#include "battle/Fight.h"

#include "battle/StatusIcons.h"

#include "Common.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"

#include <string>

using namespace engine;

namespace {

// Where a party member's status icons start, as fractions of the visible size.
const Vec2 kPartyIconAnchors[] = { { 0.33f, 0.84f }, { 0.33f, 0.70f }, { 0.13f, 0.91f }, { 0.13f, 0.77f }, { 0, 0 } };

StatusRules::Rates statusRates()
{
    return StatusRules::Rates::load([](int id) { return Common::getInstance()->getRate(id); });
}

std::string partyIconName(int slot, int statusID)
{
    return "skillStatusID" + std::to_string(slot) + "_" + std::to_string(statusID);
}

} // namespace

bool Fight::hasCombatant(int side, int index)
{
    if (side == SIDE_ENEMY)
        return mEnemyCharaBattleStatuses.count(index) > 0;
    if (side == SIDE_PARTY)
        return Common::getInstance()->mUserCharaBattleStatuses.count(index) > 0;
    // Any other side value counts as having no combatant, so the callers leave it alone.
    return false;
}

// The speeds, at least, are a reference into the live table, so a write through the state changes
// the fight itself. Any side other than SIDE_ENEMY is taken as the party, which is why the side
// must be checked beforehand.
StatusRules::EffectState Fight::effectState(int side, int index)
{
    if (side == SIDE_ENEMY)
        return { mEnemyCharaSkillStatus[index], mEnemyCharaStatusSources[index], mEnemyCharaSkillBDTurns[index],
            mEnemyCharaSkillBDRates[index], mEnemyCharaBDIcons[index], mEnemyCharaSpeeds[index],
            mEnemyCharaBattleStatuses[index] };
    auto* common = Common::getInstance();
    return { common->mUserCharaSkillStatus[index], mUserCharaStatusSources[index],
        common->mUserCharaSkillBDTurns[index], common->mUserCharaSkillBDRates[index], mUserCharaBDIcons[index],
        common->mUserCharaSpeeds[index], common->mUserCharaBattleStatuses[index] };
}

void Fight::operateStatusSkill(int side, int index, int statusID)
{
    if (!hasCombatant(side, index))
        return;
    StatusRules::EffectState state = effectState(side, index);
    const StatusRules::Tick tick = StatusRules::tick(state, statusID, statusRates());
    // The icon row is rebuilt only when the status has run out.
    if (tick.ranOut)
        setSkillStatusIcons(side, index);
    if (tick.damage > 0) {
        // A tick that kills must find the per-frame update running for the wave's end.
        const auto hp = state.hp.find("currentHP");
        // A missing currentHP counts as 0, so any damage is then treated as a killing tick.
        const float current = hp == state.hp.end() ? 0.0f : hp->second;
        // With 30 HP left, a tick of 30 gives 0 and starts the update, while a tick of 29 leaves 1
        // and does not. It is scheduled only if it is not already running.
        if (current - static_cast<float>(tick.damage) <= 0 && mWaveActive
            && !isScheduled(schedule_selector(Fight::update)))
            schedule(schedule_selector(Fight::update));
        changeHP(side, index, 2, tick.damage);
    }
    if (tick.heal > 0)
        changeHP(side, index, 0, tick.heal);
}

void Fight::reduceSkillBDTurns(int side, int index)
{
    if (!hasCombatant(side, index))
        return;
    StatusRules::EffectState state = effectState(side, index);
    StatusRules::reduceBuffTurns(state);
}

bool Fight::checkMovable(int side, int index)
{
    // An absent combatant is reported as movable, not as held.
    if (!hasCombatant(side, index))
        return true;
    return StatusRules::isMovable(effectState(side, index).statusTurns, statusRates());
}

void Fight::unsetSkillStatus(int side, int index, int statusID)
{
    if (!hasCombatant(side, index))
        return;
    StatusRules::EffectState state = effectState(side, index);
    StatusRules::unset(state, statusID);
    // Comes after the rule has run, because the icons are drawn from the status sources as they
    // then stand.
    setSkillStatusIcons(side, index);
}

void Fight::resetCharaSpeed(int side, int index)
{
    if (!hasCombatant(side, index))
        return;
    // The state is a temporary, but its speeds member refers to the live table, so this reference
    // stays valid after the statement.
    auto& speeds = effectState(side, index).speeds;
    speeds["currentSpeed"] = speeds["speedOriginal"];
}

void Fight::setSkillStatusIcons(int side, int index)
{
    if (side == SIDE_ENEMY) {
        if (Node* bar = getChildByTag(TAG_ENEMY_HP + index))
            StatusIcons::setRow(bar, mEnemyCharaStatusSources[index]);
        return;
    }
    // The index check must pass before the anchor table below is read, as it has five entries, 0
    // to 4.
    if (side != SIDE_PARTY || !getChildByTag(TAG_HP_GAUGE + index) || index < 0 || index > 4)
        return;
    // Party icons are children of the fight itself, named by slot and status id, such as
    // skillStatusID2_7. Removing them by name clears this member's row and leaves the others'
    // alone.
    for (int id = 1; id <= 10; ++id)
        removeChildByName(partyIconName(index, id));
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 anchor(kPartyIconAnchors[index].x * visible.width, kPartyIconAnchors[index].y * visible.height);
    const auto& ids = mUserCharaStatusSources[index];
    for (std::size_t k = 0; k < ids.size(); ++k) {
        auto* icon = Sprite::create("buff/icon_status_" + std::to_string(ids[k]) + ".png");
        // Icons line up to the right by their own width: at 40 px wide, the third stands at
        // anchor.x - 70 + 80, 10 px right of the anchor.
        icon->setPosition(anchor.x - 70 + icon->getContentSize().width * static_cast<float>(k), anchor.y - 60);
        addChild(icon, index + 12, partyIconName(index, ids[k]));
    }
}

void Fight::updateSkillBDIcon(float)
{
    auto* common = Common::getInstance();
    for (int slot = 0; slot < PARTY_PLACES; ++slot) {
        Node* frame = getChildByTag(TAG_BUFF_FRAME + slot);
        if (getChildByTag(TAG_HP_GAUGE + slot) && frame)
            StatusIcons::refreshBuffFrame(frame, StatusIcons::listOf(mUserCharaBDIcons, slot), common->mUserCharaSkillBDRates[slot],
                mUserCharaBDIconIndex[slot]);
    }
    for (int index = 0; index < ENEMY_PLACES; ++index) {
        Node* bar = getChildByTag(TAG_ENEMY_HP + index);
        // An enemy's buff frame is a child of its HP bar, so the bar has to exist before the frame
        // can be looked up.
        Node* frame = bar ? bar->getChildByName("skillBDIconBG") : nullptr;
        if (frame)
            StatusIcons::refreshBuffFrame(frame, StatusIcons::listOf(mEnemyCharaBDIcons, index), mEnemyCharaSkillBDRates[index],
                mEnemyCharaBDIconIndex[index]);
    }
}
