#include "battle/Battle.h"

#include "Common.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

using namespace engine;

namespace {

StatusRules::Rates statusRates()
{
    return StatusRules::Rates::load([](int id) { return Common::getInstance()->getRate(id); });
}

} // namespace

bool Battle::checkAlive(bool isParty, int index)
{
    auto& side = isParty ? Common::getInstance()->mUserCharaBattleStatuses : mEnemyCharaBattleStatuses;
    auto found = side.find(index);
    if (found == side.end())
        return false;
    auto hp = found->second.find("currentHP");
    return hp != found->second.end() && hp->second > 0;
}

StatusRules::EffectState Battle::effectState(int side, int index)
{
    if (side == SIDE_ENEMY)
        return { mEnemyCharaSkillStatus[index],  mEnemyCharaSkillStatusIDs[index], mEnemyCharaSkillBDTurns[index],
                 mEnemyCharaSkillBDRates[index], mEnemyCharaSkillBDIDs[index],     mEnemyCharaSpeeds[index],
                 mEnemyCharaBattleStatuses[index] };
    auto* common = Common::getInstance();
    return { common->mUserCharaSkillStatus[index],  mUserCharaSkillStatusIDs[index], common->mUserCharaSkillBDTurns[index],
             common->mUserCharaSkillBDRates[index], mUserCharaSkillBDIDs[index],     common->mUserCharaSpeeds[index],
             common->mUserCharaBattleStatuses[index] };
}

bool Battle::checkMovable(int side, int index)
{
    return StatusRules::isMovable(effectState(side, index).statusTurns, statusRates());
}

void Battle::operateStatusSkill(int side, int index, int statusID)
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
    if (auto attacker = attackers.find(inflicter); inflicter >= 0 && attacker != attackers.end())
        hit.attack = attacker->second["physicsAttack"];
    hit.defense = defenders[index]["physicsDefense"];
    hit.lowPercent = common->getRate(13);
    hit.highPercent = common->getRate(14);

    StatusRules::EffectState state = effectState(side, index);
    const StatusRules::Tick tick = StatusRules::tick(state, statusID, statusRates(), &hit);
    auto& hp = defenders[index];
    hp["currentHP"] = std::clamp(hp["currentHP"] - static_cast<float>(tick.damage) + static_cast<float>(tick.heal), 0.0f,
                                 hp["maxHP"]);
    Node* bar = getChildByTag((party ? TAG_HP_BAR : TAG_ENEMY_HP_BAR) + index);
    if (auto* timer = bar ? dynamic_cast<ProgressTimer*>(bar->getChildByName("timerHP")) : nullptr)
        timer->setPercentage(hp["maxHP"] > 0 ? hp["currentHP"] / hp["maxHP"] * 100 : 0);
}

void Battle::reduceSkillBDTurns(int side, int index)
{
    StatusRules::EffectState state = effectState(side, index);
    StatusRules::reduceBuffTurns(state);
}

void Battle::setSkills(int slot)
{
    // The member waits for the player: its selection frame shows until it acts.
    if (Node* body = getChildByTag(slot))
        if (Node* frame = body->getChildByName("selectBG"))
            frame->setVisible(true);
}

void Battle::autoUseSkill(bool isParty, int index)
{
    log("Battle: %s %d acts", isParty ? "member" : "enemy", index);
    if (isParty)
        if (Node* body = getChildByTag(index))
            if (Node* frame = body->getChildByName("selectBG"))
                frame->setVisible(false);
    startClock();
}

void Battle::updateSkillBDIcon(float) { }
