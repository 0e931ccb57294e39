/*
 * Keeps the statuses, buffs and speeds of both sides as turns pass. A combatant is named by side
 * and index, and effectState gathers its tables as references, so what StatusRules changes is
 * changed in the battle itself. The methods that work on such a state ask hasCombatant first.
 * operateStatusSkill lets one status tick and passes its damage or healing to changeHP. Whenever a
 * status runs out or is lifted, the icon row over the HP bar is set again from the id lists.
 */
#include "battle/Battle.h"

#include "battle/StatusIcons.h"

#include "Common.h"

#include <string>

using namespace engine;

namespace {

StatusRules::Rates statusRates()
{
    return StatusRules::Rates::load([](int id) { return Common::getInstance()->getRate(id); });
}

} // namespace

// A side that is neither party nor enemy has no combatants, so the methods guarded by this do
// nothing for it.
bool Battle::hasCombatant(int side, int index)
{
    if (side == SIDE_ENEMY)
        return mEnemyCharaBattleStatuses.count(index) > 0;
    if (side == SIDE_PARTY)
        return Common::getInstance()->mUserCharaBattleStatuses.count(index) > 0;
    return false;
}

// A combatant or an HP entry that is missing counts as dead. HP has fractions, so 0.4 is still
// alive.
bool Battle::checkAlive(bool isParty, int index)
{
    auto& side = isParty ? Common::getInstance()->mUserCharaBattleStatuses : mEnemyCharaBattleStatuses;
    auto found = side.find(index);
    if (found == side.end())
        return false;
    auto hp = found->second.find("currentHP");
    return hp != found->second.end() && hp->second > 0;
}

// Call it only for a combatant that exists: the lookups with [] add empty entries for an unknown
// index, and hasCombatant would then find it. Any side but the enemy's is taken as the party.
StatusRules::EffectState Battle::effectState(int side, int index)
{
    if (side == SIDE_ENEMY)
        return { mEnemyCharaSkillStatus[index], mEnemyCharaSkillStatusIDs[index], mEnemyCharaSkillBDTurns[index],
            mEnemyCharaSkillBDRates[index], mEnemyCharaSkillBDIDs[index], mEnemyCharaSpeeds[index],
            mEnemyCharaBattleStatuses[index] };
    auto* common = Common::getInstance();
    return { common->mUserCharaSkillStatus[index], mUserCharaSkillStatusIDs[index],
        common->mUserCharaSkillBDTurns[index], common->mUserCharaSkillBDRates[index], mUserCharaSkillBDIDs[index],
        common->mUserCharaSpeeds[index], common->mUserCharaBattleStatuses[index] };
}

bool Battle::checkMovable(int side, int index)
{
    // A place without a combatant counts as movable, since there is no status to hold it.
    if (!hasCombatant(side, index))
        return true;
    return StatusRules::isMovable(effectState(side, index).statusTurns, statusRates());
}

// The inflicter stands on the other side, so attack is read from the opponents' table and defense
// from the combatant's own. The caller must have checked that the combatant exists.
StatusRules::PoisonHit Battle::poisonHit(int side, int index)
{
    auto* common = Common::getInstance();
    const bool party = side == SIDE_PARTY;
    // Status 1 hurts like a hit of whoever inflicted it; an inflicter gone or unknown hits with 0.
    const auto& sources = party ? common->mUserCharaStatus1Source : mEnemyCharaStatus1Source;
    auto source = sources.find(index);
    const int inflicter = source == sources.end() ? -1 : source->second;
    auto& attackers = party ? mEnemyCharaBattleStatuses : common->mUserCharaBattleStatuses;
    auto& defenders = party ? common->mUserCharaBattleStatuses : mEnemyCharaBattleStatuses;
    StatusRules::PoisonHit hit;
    // The test for a negative index keeps -1, which stands for an unknown inflicter, from being
    // used as a place.
    if (auto attacker = attackers.find(inflicter); inflicter >= 0 && attacker != attackers.end())
        hit.attack = attacker->second["physicsAttack"];
    hit.defense = defenders[index]["physicsDefense"];
    hit.lowPercent = common->getRate(13);
    hit.highPercent = common->getRate(14);
    return hit;
}

void Battle::operateStatusSkill(int side, int index, int statusID)
{
    if (!hasCombatant(side, index))
        return;
    StatusRules::EffectState state = effectState(side, index);
    const auto turns = state.statusTurns.find(statusID);
    // A status never set and one with no turns left are both passed over, so neither ticks nor
    // redraws icons.
    if (turns == state.statusTurns.end() || turns->second < 1)
        return;
    const StatusRules::PoisonHit hit = poisonHit(side, index);
    const StatusRules::Tick tick = StatusRules::tick(state, statusID, statusRates(), &hit);
    // The icons change only on the last tick; until then the row stays as it is.
    if (tick.ranOut)
        setSkillStatusIcons(side, index);
    if (statusID == 1) {
        setSkillEffect(side, index, { "31" });
        // A tick that kills must find the gauge clock running for whoever acts next.
        const auto hp = state.hp.find("currentHP");
        // Works out the HP before changeHP does: 30 HP and 30 damage give 0, so the clock starts
        // first. With 30.5 HP the combatant lives and the clock is left alone.
        if ((hp == state.hp.end() ? 0.0f : hp->second) - static_cast<float>(tick.damage) <= 0)
            startClock();
        changeHP(side, index, 2, tick.damage);
    } else if (statusID == 10) {
        changeHP(side, index, 0, tick.heal);
    }
}

void Battle::reduceSkillBDTurns(int side, int index)
{
    if (!hasCombatant(side, index))
        return;
    StatusRules::EffectState state = effectState(side, index);
    StatusRules::reduceBuffTurns(state);
}

void Battle::unsetSkillStatus(int side, int index, int statusID)
{
    if (!hasCombatant(side, index))
        return;
    StatusRules::EffectState state = effectState(side, index);
    StatusRules::unset(state, statusID);
    // Comes after the unset, because the row is drawn from the id list.
    setSkillStatusIcons(side, index);
}

void Battle::resetCharaSpeed(int side, int index)
{
    if (!hasCombatant(side, index))
        return;
    // speeds is a reference into the battle's own table and outlives the temporary state it is
    // taken from, so the next line writes the real speed.
    auto& speeds = effectState(side, index).speeds;
    speeds["currentSpeed"] = speeds["speedOriginal"];
}

// Both sides show their status icons in a row on top of the HP bar.
void Battle::setSkillStatusIcons(int side, int index)
{
    if (side != SIDE_ENEMY && side != SIDE_PARTY)
        return;
    const bool party = side == SIDE_PARTY;
    // Without an HP bar on the layer there is nowhere to put the row, and the ids are kept for a
    // later call.
    if (Node* bar = getChildByTag((party ? TAG_HP_BAR : TAG_ENEMY_HP_BAR) + index))
        StatusIcons::setRow(bar, party ? mUserCharaSkillStatusIDs[index] : mEnemyCharaSkillStatusIDs[index]);
}

// Refreshes the buff icon at each place of both sides. A place is skipped when its bar is gone or
// when the bar carries no buff frame.
void Battle::updateSkillBDIcon(float)
{
    auto* common = Common::getInstance();
    for (bool party : { true, false })
        for (int index = 0; index < PLACES; ++index) {
            Node* bar = getChildByTag((party ? TAG_HP_BAR : TAG_ENEMY_HP_BAR) + index);
            Node* frame = bar ? bar->getChildByName("skillBDIconBG") : nullptr;
            if (!frame)
                continue;
            StatusIcons::refreshBuffFrame(frame,
                StatusIcons::listOf(party ? mUserCharaSkillBDIDs : mEnemyCharaSkillBDIDs, index),
                party ? common->mUserCharaSkillBDRates[index] : mEnemyCharaSkillBDRates[index],
                party ? mUserCharaSkillBDIconIndex[index] : mEnemyCharaSkillBDIconIndex[index]);
        }
}
