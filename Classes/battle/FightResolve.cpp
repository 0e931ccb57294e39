#include "battle/Fight.h"

#include "battle/BattleTableColumns.h"
#include "battle/rules/Damage.h"

#include "Animations.h"
#include "Common.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

struct Skill {
    int id = 0;
    std::vector<std::string> effects;
    int target = 1;
    int category = 0;
    int filter = 0;
    int physical = 100;
    int magic = 0;
    int heal = 0;
    int turns = 0;
    int status = 0;
    int statusChance = 0;
    int buffKind = 0;
    int buffChange = 0;
};

// One combatant's tables as a hit reads them.
struct Sheet {
    std::map<std::string, int>& ints;
    std::map<std::string, float>& floats;
    std::map<int, int>& rates;
    std::map<int, int>& statusTurns;
};

Sheet sheetOf(Fight& fight, int side, int index)
{
    auto* common = Common::getInstance();
    if (side == Fight::SIDE_ENEMY)
        return { fight.mEnemyCharaStatuses[index], fight.mEnemyCharaBattleStatuses[index],
            fight.mEnemyCharaSkillBDRates[index], fight.mEnemyCharaSkillStatus[index] };
    return { common->mUserCharaStatuses[index], common->mUserCharaBattleStatuses[index],
        common->mUserCharaSkillBDRates[index], common->mUserCharaSkillStatus[index] };
}

bool rateRoll(int rateId)
{
    return static_cast<float>(engine::arc4random() % 100u) < Common::getInstance()->getRate(rateId);
}

// Each product stored back as a 32-bit float, as the hit is specified.
float times(double value, double factor)
{
    return static_cast<float>(value * factor);
}

struct Hit {
    int damage = 0;
    int kind = 2;
};

} // namespace

void Fight::ssCallbackAttackEnd(ss::Player* player, int panelCount)
{
    if (!player)
        return;
    const bool isParty = player->getTag() < TAG_ENEMY_BODY;
    const int index = isParty ? player->getTag() : player->getTag() - TAG_ENEMY_BODY;
    if (!checkAlive(isParty, index)) {
        // Fallen during its own action: no run, but its turn is settled all the same.
        ssCallbackRunBackEnd(player, isParty, index);
        return;
    }
    log("ssCallbackAttackEnd %i", index);
    auto* common = Common::getInstance();
    const int ownSide = isParty ? SIDE_PARTY : SIDE_ENEMY;
    const int otherSide = isParty ? SIDE_ENEMY : SIDE_PARTY;
    Sheet attacker = sheetOf(*this, ownSide, index);

    player->play("chara" + std::to_string(attacker.ints["SSID"]) + "/run", 0, 0);
    player->setStep(2.0f);
    player->runAction(Sequence::create(Animations::charaRunningAction(!player->isFlippedX(), false),
        CallFunc::create([this, player, isParty, index] { ssCallbackRunBackEnd(player, isParty, index); }), nullptr));
    log("ssCallbackAttackEnd 2");

    // The skill in use.
    const auto& list = isParty ? common->mUserCharaSkills[index] : mEnemyCharaSkills[index];
    const int position = isParty ? common->mUserCharaSkillIndex[index] : mEnemyCharaSkillIndex[index];
    if (position < 0 || position >= static_cast<int>(list.size())) {
        log("ssCallbackAttackEnd: no skill %d in the list of %d", position, index);
        return;
    }
    const auto entry = list[static_cast<std::size_t>(position)].find("skillID");
    const Common::Table master = common->getCSV("skill_master");
    log("ssCallbackAttackEnd 3");
    Skill skill;
    skill.id = entry == list[static_cast<std::size_t>(position)].end() ? 0 : common->stoi(entry->second);
    log("ssCallbackAttackEnd 4");
    if (skill.id == 0) {
        const Common::Table charas = common->getCSV("chara_master");
        skill.effects
            = common->plusStringToVector(Common::cell(charas, attacker.ints["charaID"] - 1, CharaMasterParty::Effects));
    } else {
        const int row = skill.id - 1;
        if (row < 0 || row >= static_cast<int>(master.size())
            || master[static_cast<std::size_t>(row)].size() <= SkillMaster::BuffChange) {
            log("ssCallbackAttackEnd: skill %d has no row; nothing is resolved", skill.id);
            return;
        }
        auto column = [&](int c) { return common->cellInt(master, row, c); };
        skill.effects = common->plusStringToVector(Common::cell(master, row, SkillMaster::Effects));
        skill.target = column(SkillMaster::Target);
        skill.category = column(SkillMaster::Category);
        skill.filter = column(SkillMaster::Filter);
        skill.physical = column(SkillMaster::Physical);
        skill.magic = column(SkillMaster::Magic);
        skill.heal = column(SkillMaster::Heal);
        skill.turns = column(SkillMaster::Turns);
        skill.status = column(SkillMaster::Status);
        skill.statusChance = column(SkillMaster::StatusChance);
        skill.buffKind = column(SkillMaster::BuffKind);
        skill.buffChange = column(SkillMaster::BuffChange);
    }
    log("ssCallbackAttackEnd 2");

    // The side and the targets.
    auto sideOf = [&](int kind) { return kind == 1 || kind == 2 ? otherSide : ownSide; };
    int side = sideOf(skill.target);
    log("ssCallbackAttackEnd 3");
    if (attacker.statusTurns[5] > 0 && rateRoll(8)) {
        static const int swapped[] = { 0, 3, 4, 1, 2 };
        if (skill.target >= 0 && skill.target <= 4)
            skill.target = swapped[skill.target];
        side = sideOf(skill.target);
    }
    log("ssCallbackAttackEnd 4");

    // Living members of the target side, with copies of their stats as they are now.
    auto& sideStats = side == SIDE_ENEMY ? mEnemyCharaBattleStatuses : common->mUserCharaBattleStatuses;
    std::vector<int> candidates;
    std::map<int, std::map<std::string, int>> intSnapshot;
    std::map<int, std::map<std::string, float>> floatSnapshot;
    for (auto& [candidate, stats] : sideStats) {
        if (stats["currentHP"] <= 0)
            continue;
        candidates.push_back(candidate);
        floatSnapshot[candidate] = stats;
        intSnapshot[candidate] = sheetOf(*this, side, candidate).ints;
    }
    log("ssCallbackAttackEnd 5");
    if (candidates.empty()) {
        if (side == SIDE_ENEMY)
            mWaveCleared = true;
        return;
    }
    auto isCandidate
        = [&](int who) { return std::find(candidates.begin(), candidates.end(), who) != candidates.end(); };
    std::vector<int> targets;
    if (skill.target == 0) {
        targets.push_back(index);
    } else if (skill.target == 1 || skill.target == 3) {
        // The status-4 inflicter first, then the marked enemy; a pick outside the living
        // candidates (a stale record) falls back to the plain pick.
        int pick = -1;
        const auto& sources = isParty ? common->mUserCharaStatus4Source : mEnemyCharaStatus4Source;
        const auto recorded = sources.find(index);
        const int source = recorded == sources.end() ? -1 : recorded->second;
        const bool aimsAtSource = (side == SIDE_ENEMY) == isParty;
        if (aimsAtSource && source >= 0 && rateRoll(7) && isCandidate(source))
            pick = source;
        if (pick < 0 && side == SIDE_ENEMY && mTargetEnemyIndex >= 0 && isCandidate(mTargetEnemyIndex))
            pick = mTargetEnemyIndex;
        if (pick < 0)
            pick = candidates[engine::arc4random() % candidates.size()];
        targets.push_back(pick);
    } else {
        targets = candidates;
    }
    if (skill.filter != 0)
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                          [&](int t) { return intSnapshot[t]["attributeID"] != skill.filter; }),
            targets.end());
    log("ssCallbackAttackEnd 6");
    if (targets.empty()) {
        showCommentBox(common->getText(32));
        return;
    }

    // The damage of one hit of `power` from the attacker on `target` (the attacker itself on
    // a reflection: its own live tables).
    auto hit = [&](bool physical, int power, Sheet target, const std::map<std::string, int>& targetInts,
                   const std::map<std::string, float>& targetFloats) {
        auto intOf = [](const std::map<std::string, int>& stats, const char* key) {
            auto it = stats.find(key);
            return it == stats.end() ? 0 : it->second;
        };
        auto floatOf = [](const std::map<std::string, float>& stats, const char* key) {
            auto it = stats.find(key);
            return it == stats.end() ? 0.0f : it->second;
        };
        const float defense = times(
            floatOf(targetFloats, physical ? "physicsDefense" : "magicDefense"), target.rates[physical ? 2 : 4] * 0.01);
        float attack = times(attacker.floats[physical ? "physicsAttack" : "magicAttack"], power * 0.01);
        attack = times(attack, attacker.rates[physical ? 1 : 3] * 0.01);
        const int coefficient
            = Damage::strongCoefficient(getAttributeCoefficient(skill.category, intOf(targetInts, "attributeID")),
                attacker.ints["coefficientStrong"], attacker.rates[11], intOf(targetInts, "coefficientWeak"),
                target.rates[10]);
        attack = times(attack, coefficient * 0.01);
        Hit result;
        result.damage = calculateDamage(static_cast<int>(std::ceil(attack)), static_cast<int>(std::ceil(defense)));
        if (skill.id == 0 && isParty) {
            const float bonus = Damage::chainBonus(panelCount);
            log("addCalc : %0.2f", bonus);
            log("attr : %i = %i", attacker.ints["attributeID"], panelCount);
            result.damage = static_cast<int>(std::ceil(static_cast<float>(result.damage) * bonus));
        }
        if (mBattleMode == MODE_ARENA_AUTO)
            result.damage *= 2;
        const int before = result.damage;
        result.damage = checkCriticalDamage(isParty, index, result.damage);
        result.kind = result.damage > before ? 4 : coefficient > 100 ? 3 : coefficient < 100 ? 1 : 2;
        return result;
    };
    auto strike = [&](bool physical, int power) {
        const int reflectingStatus = physical ? 6 : 7;
        for (int t : targets) {
            Sheet target = sheetOf(*this, side, t);
            if (target.statusTurns[reflectingStatus] > 0 && rateRoll(physical ? 9 : 10)) {
                setSkillEffect(ownSide, index, skill.effects);
                const Hit back = hit(physical, power, attacker, attacker.ints, attacker.floats);
                changeHP(ownSide, index, back.kind, back.damage);
                unsetSkillStatus(ownSide, index, 3);
                unsetSkillStatus(ownSide, index, 5);
                continue;
            }
            setSkillEffect(side, t, skill.effects);
            const Hit done = hit(physical, power, target, intSnapshot[t], floatSnapshot[t]);
            if (physical)
                log("damage : %i", done.damage);
            changeHP(side, t, done.kind, done.damage);
            if (physical) {
                unsetSkillStatus(side, t, 3);
                unsetSkillStatus(side, t, 5);
            }
        }
    };

    log("ssCallbackAttackEnd 7");
    if (skill.physical != 0)
        strike(true, skill.physical);
    log("ssCallbackAttackEnd 8");
    if (skill.magic != 0)
        strike(false, skill.magic);
    log("ssCallbackAttackEnd 9");
    if (skill.heal != 0) {
        for (int t : targets) {
            setSkillEffect(side, t, skill.effects);
            const double share = static_cast<double>(floatSnapshot[t]["maxHP"] * static_cast<float>(skill.heal)) * 0.01;
            const double power = static_cast<double>(attacker.rates[9])
                * (static_cast<double>(attacker.ints["recoverySkill"]) * 0.01) * 0.01;
            changeHP(side, t, 0, static_cast<int>(std::ceil(share * power)));
        }
    }
    log("ssCallbackAttackEnd 10");
    if (skill.status != 0) {
        if (engine::arc4random() % 100u >= static_cast<uint32_t>(std::max(skill.statusChance, 0))) {
            log(">>> miss...");
        } else {
            for (int t : targets) {
                if (skill.status >= 1 && skill.status <= 5) {
                    auto& resistances
                        = side == SIDE_ENEMY ? mEnemyCharaStatusResistances[t] : common->mUserCharaStatusResistances[t];
                    if (StatusRules::isSpared(skill.status, resistances[skill.status]))
                        continue;
                }
                setSkillEffect(side, t, skill.effects);
                StatusRules::EffectState state = effectState(side, t);
                if (StatusRules::inflict(state, skill.status, skill.turns))
                    setSkillStatusIcons(side, t);
                if (skill.status == 2)
                    operateStatusSkill(side, t, 2);
                if (skill.status == 4)
                    (side == SIDE_ENEMY ? mEnemyCharaStatus4Source[t] : common->mUserCharaStatus4Source[t]) = index;
            }
        }
    }
    log("ssCallbackAttackEnd 11");
    if (skill.buffKind != 0) {
        for (int t : targets) {
            setSkillEffect(side, t, skill.effects);
            StatusRules::EffectState state = effectState(side, t);
            StatusRules::applyBuff(state, skill.buffKind, skill.turns, skill.buffChange);
        }
    }
    log("ssCallbackAttackEnd 12");
}
