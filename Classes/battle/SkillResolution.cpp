/*
 * Resolves one attack or skill: it reads the skill's row, picks targets and applies damage,
 * healing, statuses and buffs through the scene. `resolve` turns the player's tag into side and
 * index and runs a `Pass`, which holds the state of this one resolution. `run` fixes the order:
 * the attacker's run back, the skill, the side, the living candidates with copies of their stats,
 * the targets, then the effects. Later steps rely on fields set by earlier ones, so they cannot be
 * reordered freely. `Differences` switches single steps on or off for the calling scene.
 */
#include "battle/SkillResolution.h"

#include "battle/BattleTableColumns.h"
#include "battle/rules/Damage.h"

#include "Animations.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

using Result = SkillResolution::Result;
using Sheet = SkillResolution::Sheet;

// The columns of the skill's row; the basic attack's are fixed.
struct Skill {
    // The defaults are the basic attack: one opponent, 100 percent physical, no filter, heal,
    // status or buff. `readSkill` leaves them untouched for id 0 but for the effects.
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

bool rateRoll(int rateId)
{
    // Draws 0 to 99 and succeeds strictly below the rate: a rate of 30 wins on 0 to 29, a rate of
    // 0 never, one of 100 always.
    return static_cast<float>(engine::arc4random() % 100u) < Common::getInstance()->getRate(rateId);
}

// Each product stored back as a 32-bit float, as the hit is specified.
float times(double value, double factor)
{
    // Each narrowing can shift the last digits, and `hit` rounds up at the end, so folding several
    // steps into one expression could change a damage by a point.
    return static_cast<float>(value * factor);
}

int intOf(const std::map<std::string, int>& stats, const char* key)
{
    auto it = stats.find(key);
    return it == stats.end() ? 0 : it->second;
}

float floatOf(const std::map<std::string, float>& stats, const char* key)
{
    auto it = stats.find(key);
    return it == stats.end() ? 0.0f : it->second;
}

struct Hit {
    int damage = 0;
    int kind = 2;
};

// One resolution: the attacker, its skill, its targets and their snapshots.
class Pass {
public:
    Pass(SkillResolution::Scene& scene, const SkillResolution::Differences& differences, bool isParty, int index,
        int panelCount)
        : mScene(scene)
        , mDifferences(differences)
        , mIsParty(isParty)
        , mIndex(index)
        , mPanelCount(panelCount)
        , mOwnSide(isParty ? SkillResolution::SIDE_PARTY : SkillResolution::SIDE_ENEMY)
        , mAttacker(scene.sheet(mOwnSide, index))
    {
    }

    Result run(ss::Player* player);

private:
    void trace(const char* line)
    {
        if (mDifferences.traceSteps)
            log("%s", line);
    }
    void runBack(ss::Player* player);
    bool readSkill();
    void chooseSide();
    std::vector<int> chooseTargets(const std::vector<int>& candidates);
    Hit hit(bool physical, int power, Sheet& target, const std::map<std::string, int>& targetInts,
        const std::map<std::string, float>& targetFloats);
    void strike(bool physical, int power);
    void heal();
    void inflict();
    void buff();

    SkillResolution::Scene& mScene;
    const SkillResolution::Differences& mDifferences;
    const bool mIsParty;
    const int mIndex;
    const int mPanelCount;
    // Must stay declared before `mAttacker`: members are initialised in declaration order, and the
    // attacker's sheet is fetched by this side.
    const int mOwnSide;
    Sheet mAttacker;
    Skill mSkill;
    int mSide = 0;
    std::vector<int> mTargets;
    // Copies of the living candidates' stats from before the first effect. Direct damage and
    // healing read them, so what the physical part changes does not alter the numbers of the magic
    // part.
    std::map<int, std::map<std::string, int>> mIntSnapshot;
    std::map<int, std::map<std::string, float>> mFloatSnapshot;
};

Result Pass::run(ss::Player* player)
{
    if (mDifferences.attackerMustLive && !mScene.checkAlive(mIsParty, mIndex)) {
        // Fallen during its own action: no run, but its turn is settled all the same.
        mScene.runBackEnd(player, mIsParty, mIndex)();
        return Result::AttackerFallen;
    }
    if (mDifferences.traceSteps)
        log("ssCallbackAttackEnd %i", mIndex);
    // Started before the skill is read, so the attacker returns and its turn is settled on the
    // early returns below too.
    runBack(player);
    trace("ssCallbackAttackEnd 2");
    if (!readSkill())
        return Result::NoSkill;
    trace("ssCallbackAttackEnd 2");
    chooseSide();

    // Living members of the target side, with copies of their stats as they are now.
    std::vector<int> candidates;
    for (auto& [candidate, stats] : mScene.sideStats(mSide)) {
        if (floatOf(stats, "currentHP") <= 0)
            continue;
        candidates.push_back(candidate);
        mFloatSnapshot[candidate] = stats;
        mIntSnapshot[candidate] = mScene.sheet(mSide, candidate).ints;
    }
    trace("ssCallbackAttackEnd 5");
    // An empty enemy side gets its own result, whoever attacked, so the caller can tell a cleared
    // side from other failures.
    if (candidates.empty())
        return mSide == SkillResolution::SIDE_ENEMY ? Result::NoEnemyLeft : Result::NoCandidate;
    mTargets = chooseTargets(candidates);
    if (mTargets.empty())
        return Result::NoTarget;
    // The filter comes after the pick: a single target of another attribute is not replaced, and
    // the skill ends with the comment box.
    if (mSkill.filter != 0)
        mTargets.erase(std::remove_if(mTargets.begin(), mTargets.end(),
                           [&](int t) { return mIntSnapshot[t]["attributeID"] != mSkill.filter; }),
            mTargets.end());
    trace("ssCallbackAttackEnd 6");
    if (mTargets.empty()) {
        mScene.showCommentBox(Common::getInstance()->getText(32));
        return Result::NoTarget;
    }

    trace("ssCallbackAttackEnd 7");
    // A column that is 0 skips its part, and the parts share one target list. A row with physical
    // 100 and status 4 strikes first and then inflicts.
    if (mSkill.physical != 0)
        strike(true, mSkill.physical);
    trace("ssCallbackAttackEnd 8");
    if (mSkill.magic != 0)
        strike(false, mSkill.magic);
    trace("ssCallbackAttackEnd 9");
    if (mSkill.heal != 0)
        heal();
    trace("ssCallbackAttackEnd 10");
    if (mSkill.status != 0)
        inflict();
    trace("ssCallbackAttackEnd 11");
    if (mSkill.buffKind != 0)
        buff();
    trace("ssCallbackAttackEnd 12");
    return Result::Resolved;
}

void Pass::runBack(ss::Player* player)
{
    player->play("chara" + std::to_string(mAttacker.ints["SSID"]) + "/run", 0, 0);
    player->setStep(2.0f);
    player->runAction(Sequence::create(Animations::charaRunningAction(!player->isFlippedX(), false),
        CallFunc::create(mScene.runBackEnd(player, mIsParty, mIndex)), nullptr));
}

bool Pass::readSkill()
{
    auto* common = Common::getInstance();
    const auto& list = mScene.skills(mIsParty, mIndex);
    const int position = mScene.skillIndex(mIsParty, mIndex);
    if (position < 0 || position >= static_cast<int>(list.size())) {
        log("ssCallbackAttackEnd: no skill %d in the list of %d", position, mIndex);
        return false;
    }
    const auto& entry = list[static_cast<std::size_t>(position)];
    const auto id = entry.find("skillID");
    const Common::Table master = common->getCSV("skill_master");
    trace("ssCallbackAttackEnd 3");
    mSkill.id = id == entry.end() ? 0 : common->stoi(id->second);
    trace("ssCallbackAttackEnd 4");
    if (mSkill.id == 0) {
        const Common::Table charas = common->getCSV("chara_master");
        mSkill.effects = common->plusStringToVector(
            Common::cell(charas, mAttacker.ints["charaID"] - 1, CharaMasterParty::Effects));
        return true;
    }
    const int row = mSkill.id - 1;
    // Checked for width as well as existence: a row too short to hold BuffChange is treated as
    // missing, not half read.
    if (row < 0 || row >= static_cast<int>(master.size())
        || master[static_cast<std::size_t>(row)].size() <= SkillMaster::BuffChange) {
        log("ssCallbackAttackEnd: skill %d has no row; nothing is resolved", mSkill.id);
        return false;
    }
    auto column = [&](int c) { return common->cellInt(master, row, c); };
    mSkill.effects = common->plusStringToVector(Common::cell(master, row, SkillMaster::Effects));
    mSkill.target = column(SkillMaster::Target);
    mSkill.category = column(SkillMaster::Category);
    mSkill.filter = column(SkillMaster::Filter);
    mSkill.physical = column(SkillMaster::Physical);
    mSkill.magic = column(SkillMaster::Magic);
    mSkill.heal = column(SkillMaster::Heal);
    mSkill.turns = column(SkillMaster::Turns);
    mSkill.status = column(SkillMaster::Status);
    mSkill.statusChance = column(SkillMaster::StatusChance);
    mSkill.buffKind = column(SkillMaster::BuffKind);
    mSkill.buffChange = column(SkillMaster::BuffChange);
    return true;
}

void Pass::chooseSide()
{
    const int otherSide = mIsParty ? SkillResolution::SIDE_ENEMY : SkillResolution::SIDE_PARTY;
    auto sideOf = [&](int kind) { return kind == 1 || kind == 2 ? otherSide : mOwnSide; };
    mSide = sideOf(mSkill.target);
    trace("ssCallbackAttackEnd 3");
    // Confusion turns the skill to the other side; a skill on the user itself stays.
    if (mAttacker.statusTurns[5] > 0 && rateRoll(8)) {
        // One opponent (1) trades with one ally (3) and all opponents (2) with all allies (4), so
        // a confused attacker's strike at an enemy lands on its own side. The side has to be
        // worked out again afterwards.
        static const int swapped[] = { 0, 3, 4, 1, 2 };
        if (mSkill.target >= 0 && mSkill.target <= 4)
            mSkill.target = swapped[mSkill.target];
        mSide = sideOf(mSkill.target);
    }
    trace("ssCallbackAttackEnd 4");
}

std::vector<int> Pass::chooseTargets(const std::vector<int>& candidates)
{
    auto isCandidate
        = [&](int who) { return std::find(candidates.begin(), candidates.end(), who) != candidates.end(); };
    if (mSkill.target == 0) {
        // An attacker that fell since its attack began is no candidate: nothing to aim at.
        if (!isCandidate(mIndex))
            return {};
        return { mIndex };
    }
    if (mSkill.target != 1 && mSkill.target != 3)
        return candidates;
    // The status-4 inflicter first, then the marked enemy; a pick outside the living
    // candidates (a stale record) falls back to the plain pick.
    int pick = -1;
    // True when the skill aims at the side opposing the attacker. The source is a bare index
    // without a side, so on the attacker's own side the same number would mean someone else.
    const bool aimsAtSource = (mSide == SkillResolution::SIDE_ENEMY) == mIsParty;
    if (aimsAtSource && mAttacker.status4Source >= 0 && rateRoll(7) && isCandidate(mAttacker.status4Source))
        pick = mAttacker.status4Source;
    const int marked = mScene.markedEnemy();
    if (pick < 0 && mSide == SkillResolution::SIDE_ENEMY && marked >= 0 && isCandidate(marked))
        pick = marked;
    // `run` has returned on an empty list, so the modulo is not by zero.
    if (pick < 0)
        pick = candidates[engine::arc4random() % candidates.size()];
    return { pick };
}

// The damage of one hit of `power` from the attacker on `target` (the attacker itself on a
// reflection: its own live tables).
Hit Pass::hit(bool physical, int power, Sheet& target, const std::map<std::string, int>& targetInts,
    const std::map<std::string, float>& targetFloats)
{
    // `rates` are percents under the same numbers as the stat kinds in `Modifier::changeStat`: 1
    // and 2 physical attack and defence, 3 and 4 magic. An attack of 300 with power 150, rate 120
    // and coefficient 150 goes 450, 540, 810; a defence of 200 at rate 50 becomes 100. Both are
    // rounded up before `calculateDamage`.
    const float defense = times(
        floatOf(targetFloats, physical ? "physicsDefense" : "magicDefense"), target.rates[physical ? 2 : 4] * 0.01);
    float attack = times(mAttacker.floats[physical ? "physicsAttack" : "magicAttack"], power * 0.01);
    attack = times(attack, mAttacker.rates[physical ? 1 : 3] * 0.01);
    const int coefficient
        = Damage::strongCoefficient(mScene.getAttributeCoefficient(mSkill.category, intOf(targetInts, "attributeID")),
            mAttacker.ints["coefficientStrong"], mAttacker.rates[11], intOf(targetInts, "coefficientWeak"),
            target.rates[10]);
    attack = times(attack, coefficient * 0.01);
    Hit result;
    result.damage = mScene.calculateDamage(static_cast<int>(std::ceil(attack)), static_cast<int>(std::ceil(defense)));
    // For basic attacks of the party alone. The result is rounded up: 101 at a bonus of 1.5 gives
    // 152.
    if (mDifferences.chainBonus && mSkill.id == 0 && mIsParty) {
        const float bonus = Damage::chainBonus(mPanelCount);
        log("addCalc : %0.2f", bonus);
        log("attr : %i = %i", mAttacker.ints["attributeID"], mPanelCount);
        result.damage = static_cast<int>(std::ceil(static_cast<float>(result.damage) * bonus));
    }
    if (mDifferences.doubleInAutoBattle && mScene.battleMode() == 3)
        result.damage *= 2;
    // Taken after the bonus and the doubling, so only the critical check can raise the damage
    // above it. A critical counts before the coefficient: 150 without one is kind 3, with one kind
    // 4.
    const int before = result.damage;
    result.damage = mScene.checkCriticalDamage(mIsParty, mIndex, result.damage);
    result.kind = result.damage > before ? 4 : coefficient > 100 ? 3 : coefficient < 100 ? 1 : 2;
    return result;
}

void Pass::strike(bool physical, int power)
{
    const int reflectingStatus = physical ? 6 : 7;
    for (int t : mTargets) {
        Sheet target = mScene.sheet(mSide, t);
        if (target.statusTurns[reflectingStatus] > 0 && rateRoll(physical ? 9 : 10)) {
            mScene.setSkillEffect(mOwnSide, mIndex, mSkill.effects);
            // The attacker takes its own blow against its own defence. Its live tables are passed
            // because the snapshots hold the target side, which may not contain it.
            const Hit back = hit(physical, power, mAttacker, mAttacker.ints, mAttacker.floats);
            mScene.changeHP(mOwnSide, mIndex, back.kind, back.damage);
            mScene.unsetSkillStatus(mOwnSide, mIndex, 3);
            mScene.unsetSkillStatus(mOwnSide, mIndex, 5);
            continue;
        }
        mScene.setSkillEffect(mSide, t, mSkill.effects);
        const Hit done = hit(physical, power, target, mIntSnapshot[t], mFloatSnapshot[t]);
        if (physical && mDifferences.traceSteps)
            log("damage : %i", done.damage);
        mScene.changeHP(mSide, t, done.kind, done.damage);
        // A direct magic hit leaves statuses 3 and 5 in place; a physical one lifts them.
        if (physical) {
            mScene.unsetSkillStatus(mSide, t, 3);
            mScene.unsetSkillStatus(mSide, t, 5);
        }
    }
}

void Pass::heal()
{
    for (int t : mTargets) {
        mScene.setSkillEffect(mSide, t, mSkill.effects);
        // With 1000 maximum HP and heal 30 the share is 300; recoverySkill 150 at rate 100 gives a
        // power of 1.5, so 450 is healed. Fractions round up.
        const double share = static_cast<double>(mFloatSnapshot[t]["maxHP"] * static_cast<float>(mSkill.heal)) * 0.01;
        const double power = static_cast<double>(mAttacker.rates[9])
            * (static_cast<double>(mAttacker.ints["recoverySkill"]) * 0.01) * 0.01;
        mScene.changeHP(mSide, t, 0, static_cast<int>(std::ceil(share * power)));
    }
}

void Pass::inflict()
{
    // One roll decides for the whole target list. A negative chance is raised to 0 first, because
    // as an unsigned number it would be huge and succeed each time.
    if (engine::arc4random() % 100u >= static_cast<uint32_t>(std::max(mSkill.statusChance, 0))) {
        log(">>> miss...");
        return;
    }
    for (int t : mTargets) {
        Sheet target = mScene.sheet(mSide, t);
        // Resistance is checked per target and for statuses 1 to 5; a spared target is not shown
        // the effect either.
        if (mSkill.status >= 1 && mSkill.status <= 5
            && StatusRules::isSpared(mSkill.status, target.resistances[mSkill.status]))
            continue;
        mScene.setSkillEffect(mSide, t, mSkill.effects);
        StatusRules::EffectState state = mScene.effectState(mSide, t);
        if (StatusRules::inflict(state, mSkill.status, mSkill.turns))
            mScene.setSkillStatusIcons(mSide, t);
        if (mSkill.status == 2)
            mScene.operateStatusSkill(mSide, t, 2);
        // The pointer may be null, for a target that keeps no such record.
        if (mSkill.status == 1 && mDifferences.recordStatus1 && target.status1Source)
            *target.status1Source = mIndex;
        if (mSkill.status == 4)
            target.status4Source = mIndex;
    }
}

void Pass::buff()
{
    // There is no roll and no resistance check here, unlike in `inflict`.
    for (int t : mTargets) {
        mScene.setSkillEffect(mSide, t, mSkill.effects);
        StatusRules::EffectState state = mScene.effectState(mSide, t);
        StatusRules::applyBuff(state, mSkill.buffKind, mSkill.turns, mSkill.buffChange);
    }
}

} // namespace

SkillResolution::Result SkillResolution::resolve(
    Scene& scene, ss::Player* player, int panelCount, const Differences& differences)
{
    if (!player)
        return Result::NoSkill;
    // Tags 0 to 4 are party slots and 5 upwards enemies: tag 7 is enemy 2.
    const bool isParty = player->getTag() < 5;
    const int index = isParty ? player->getTag() : player->getTag() - 5;
    Pass pass(scene, differences, isParty, index, panelCount);
    return pass.run(player);
}
