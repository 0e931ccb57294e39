/*
 * Carries one combatant's action from the choice of a skill to the handing on of the turn.
 * useSkill settles the cost, then timed steps follow: runOut starts the run, attackStep strikes
 * and calls the resolution, and ssCallbackRunBackEnd or endAction closes the action. Bodies are
 * looked up again by tag after a delay, because an actor can be gone by then. mActionHomes links
 * the steps: runOut writes the actor's entry and endAction erases it.
 */
#include "battle/Fight.h"

#include "battle/BattleTableColumns.h"
#include "battle/FightWidgets.h"
#include "battle/rules/SkillChoice.h"

#include "Animations.h"
#include "Common.h"
#include "Sound.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"

#include <cstdio>

using namespace engine;

namespace {

// Party cards and HP bars rest here; an acting member's stand 10 px higher.
Vec2 cardPlace(int slot, bool raised)
{
    // Slots run from right to left, 112 px apart: slot 0 is at x 393, slot 2 at 393 - 224 = 169.
    return Vec2(393.f - 112.f * slot, raised ? 685.f : 675.f);
}

Vec2 hpBarPlace(int slot, bool raised)
{
    return Vec2(422.f - 112.f * slot, raised ? 640.f : 630.f);
}

// A party body's tag is its bare slot number and an enemy's is offset, so one number identifies a
// body on either side. mActionHomes uses the same number as its key.
int bodyTag(bool isParty, int index)
{
    return isParty ? index : Fight::TAG_ENEMY_BODY + index;
}

int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

std::string formatInt(int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes
    // are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

} // namespace

bool Fight::checkSkillPhysics(int skillID)
{
    return SkillChoice::hasPower(Common::getInstance()->getCSV("skill_master"), skillID, SkillChoice::PhysicalColumn, readInt);
}

bool Fight::checkSkillMagic(int skillID)
{
    return SkillChoice::hasPower(Common::getInstance()->getCSV("skill_master"), skillID, SkillChoice::MagicColumn, readInt);
}

std::vector<SkillChoice::Entry> Fight::skillEntries(bool isParty, int index)
{
    auto* common = Common::getInstance();
    const auto& list = isParty ? common->mUserCharaSkills[index] : mEnemyCharaSkills[index];
    return SkillChoice::entries(list, common->getCSV("skill_master"), readInt);
}

SkillChoice::Seals Fight::skillSeals(bool isParty, int index)
{
    return SkillChoice::seals(isParty ? Common::getInstance()->mUserCharaSkillStatus[index] : mEnemyCharaSkillStatus[index]);
}

// The choice travels to useSkill through the stored skill index, not as an argument, so it must be
// written before the call.
void Fight::autoUseSkill(bool isParty, int index)
{
    const int choice
        = SkillChoice::pick(SkillChoice::candidates(skillEntries(isParty, index), skillSeals(isParty, index)));
    if (isParty)
        Common::getInstance()->mUserCharaSkillIndex[index] = choice;
    else
        mEnemyCharaSkillIndex[index] = choice;
    useSkill(isParty, index, 0);
}

// Collects every usable pair of member and skill across the party and starts one of them. A member
// with two usable skills adds two pairs. True means that an action was started.
bool Fight::tryAutoPlaySkill()
{
    if (!SkillChoice::triesSkill())
        return false;
    std::vector<std::pair<int, int>> pairs;
    for (int slot = 0; slot < PARTY_PLACES; ++slot) {
        Label* label = skillCounterLabel(slot);
        if (!label)
            continue;
        // A fallen member counts as having 0 points, and a slot below 1 point is skipped with all
        // its skills.
        const int counter = checkAlive(true, slot) ? Common::getInstance()->stoi(label->getString()) : 0;
        if (counter < 1)
            continue;
        const auto entries = skillEntries(true, slot);
        const SkillChoice::Seals seals = skillSeals(true, slot);
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (SkillChoice::isUsable(entries[k], counter, seals))
                pairs.emplace_back(slot, static_cast<int>(k));
    }
    if (pairs.empty())
        return false;
    const auto [slot, skill] = pairs[SkillChoice::pickIndex(pairs.size())];
    Sound::playSE("se_touchskill");
    // Marked busy before the action starts; endAction clears the flag when it is over.
    mUserCharaBusyFlags[slot] = true;
    passTurnAfter(5.01f, false);
    Common::getInstance()->mUserCharaSkillIndex[slot] = skill;
    useSkill(true, slot, 0);
    return true;
}

// Null when the slot has no HP gauge, or when its gauge has no timerHP child, so callers must test
// the result.
Label* Fight::skillCounterLabel(int slot)
{
    Node* bar = getChildByTag(TAG_HP_GAUGE + slot);
    if (!bar || !bar->getChildByName("timerHP"))
        return nullptr;
    return bar->getChildByName<Label*>("skillCounter");
}

void Fight::updateSkillCounter(Label* label, int value, bool last)
{
    if (label)
        label->setString(formatInt(value));
    Sound::playSE(last ? "se_coingetfin" : "se_coinget");
}

void Fight::useSkill(bool isParty, int index, int panelCount)
{
    auto* common = Common::getInstance();
    auto& list = isParty ? common->mUserCharaSkills[index] : mEnemyCharaSkills[index];
    // A reference, so the reset to 0 below also corrects the stored index.
    int& skillIndex = isParty ? common->mUserCharaSkillIndex[index] : mEnemyCharaSkillIndex[index];
    if (skillIndex < 0 || skillIndex >= static_cast<int>(list.size())) {
        // A stale index must not read past the list: the member attacks normally.
        log("Fight: skill %d of %s %d is not in its list", skillIndex, isParty ? "member" : "enemy", index);
        skillIndex = 0;
    }
    // In an empty list not even index 0 exists. The action still has to be ended, or the turn
    // would never be handed on.
    if (list.empty()) {
        endAction(isParty, index);
        return;
    }
    const int k = skillIndex;
    auto& entry = list[static_cast<std::size_t>(k)];
    // Entry 0 is the basic attack and costs nothing. Another skill loses one from its count, and a
    // member also pays needNum from the counter, whose value lives in the label's text: 12 shown
    // with a needNum of 5 leaves 7.
    if (k != 0) {
        entry["count"] = std::to_string(common->stoi(entry["count"]) - 1);
        if (isParty)
            if (Label* label = skillCounterLabel(index))
                label->setString(formatInt(common->stoi(label->getString()) - common->stoi(entry["needNum"])));
    }
    showCommentBox(entry["name"]);

    Node* actor = getChildByTag(bodyTag(isParty, index));
    if (!actor) {
        endAction(isParty, index);
        return;
    }
    // Enemies have no skill counter to fill, so they skip the energy steps and run out after 0.5 s
    // with a panel count of 0.
    if (!isParty) {
        if (!checkAlive(false, index)) {
            endAction(false, index);
            return;
        }
        static_cast<ss::Player*>(actor)->play(actorAnimation(false, index, "run"), 0, 0);
        runAction(Sequence::create(
            DelayTime::create(0.5f), CallFunc::create([this, index] { runOut(false, index, 0); }), nullptr));
        return;
    }
    const bool basic = k == 0;
    Label* label = skillCounterLabel(index);
    // Read after the cost is paid and before any panels are added. For a basic attack with 8 on
    // the counter, the steps below take 0.75 s and then 0.1 + 0.025 * 8 = 0.3 s, so runOut comes
    // at 1.05 s. Another skill reaches it after 0.1 s.
    const int counter = label ? common->stoi(label->getString()) : 0;
    runAction(Sequence::create(CallFunc::create([this, index, basic] {
        if (basic)
            flyEnergyToMember(index);
    }),
        DelayTime::create(basic ? 0.75f : 0.f), CallFunc::create([this, index, basic, panelCount] {
            if (basic)
                countUpSkillCounter(index, panelCount);
        }),
        DelayTime::create(basic ? 0.1f + 0.025f * counter : 0.1f),
        CallFunc::create([this, index, panelCount] { runOut(true, index, panelCount); }), nullptr));
}

void Fight::flyEnergyToMember(int slot)
{
    Node* bar = getChildByTag(TAG_HP_GAUGE + slot);
    if (!bar || !bar->getChildByName("timerHP") || !checkAlive(true, slot))
        return;
    flyEnergySpark(bar->getPosition() + Vec2(0, 50), 0.5f, 3.0f);
}

void Fight::flyEnergySpark(Vec2 to, float seconds, float sparkScale)
{
    auto* icon = Sprite::create("buff/icon_buff_bg.png");
    icon->setPosition(mLastTouchPosition + Vec2(30, 30));
    // Stays hidden until the Show step at the start of its sequence; RemoveSelf at the end takes
    // the sparks away with it, as they are its child.
    icon->setVisible(false);
    addChild(icon, 104);
    const std::string file = FileUtils::getInstance()->getWritablePath() + "resource/ss/peffect/enagy.plist";
    // Without the particle effect the icon still flies, only without sparks.
    if (auto* sparks = ParticleSystemQuad::create(file)) {
        sparks->setDuration(1.5f);
        sparks->setLife(0.005f);
        sparks->setScale(sparkScale);
        sparks->resetSystem();
        icon->addChild(sparks);
    }
    icon->runAction(Sequence::create(
        Show::create(), JumpTo::create(seconds, to, 50, 1), DelayTime::create(0.3f), RemoveSelf::create(), nullptr));
}

// Schedules one step per value. From 10 with 3 panels the label shows 10, 11, 12 and 13 at 0,
// 0.075, 0.15 and 0.225 s, the last with the finishing sound. With 0 panels there is a single
// step, which is also the last.
void Fight::countUpSkillCounter(int slot, int panelCount)
{
    Label* label = skillCounterLabel(slot);
    if (!label)
        return;
    const int base = Common::getInstance()->stoi(label->getString());
    for (int i = base; i <= base + panelCount; ++i)
        runAction(Sequence::create(DelayTime::create(0.075f * (i - base)),
            CallFunc::create([this, slot, i, base, panelCount] {
                // Looked up again in each step, since the gauge may have gone after the steps were
                // scheduled.
                if (Label* counter = skillCounterLabel(slot))
                    updateSkillCounter(counter, i, i == base + panelCount);
            }),
            nullptr));
}

void Fight::runOut(bool isParty, int index, int panelCount)
{
    ss::Player* actor = actingBody(isParty, index);
    if (!actor)
        return;
    // Taken before the run action moves the actor, as a later reading would give a place on the
    // way. The entry also marks the action as under way for ssCallbackRunBackEnd.
    mActionHomes[actor->getTag()] = actor->getPosition();
    if (isParty) {
        // Only a member starts its run animation here; an enemy's was started in useSkill, 0.5 s
        // earlier.
        raiseMemberFrames(index, true);
        actor->play(actorAnimation(true, index, "run"), 0, 0);
    }
    actor->runAction(Animations::charaRunningAction(actor->isFlippedX(), true));
    runAction(Sequence::create(DelayTime::create(0.05f),
        CallFunc::create([this, isParty, index, panelCount] { attackStep(isParty, index, panelCount); }), nullptr));
}

// Ends the action itself before returning null, so a caller just returns and must not end it
// again. A fallen party member still passes here; attackStep catches it just before the
// resolution.
ss::Player* Fight::actingBody(bool isParty, int index)
{
    // The cast gives null both for a missing node and for one that is not a player.
    auto* actor = dynamic_cast<ss::Player*>(getChildByTag(bodyTag(isParty, index)));
    // An enemy that fell before its run-out or its strike does not attack; the turn goes on.
    if (actor && (isParty || checkAlive(false, index)))
        return actor;
    endAction(isParty, index);
    return nullptr;
}

std::string Fight::actorAnimation(bool isParty, int index, const char* name)
{
    if (isParty)
        return FightWidgets::memberAnimation(index, name);
    return "chara" + std::to_string(mEnemyCharaStatuses[index]["SSID"]) + "/" + name;
}

void Fight::raiseMemberFrames(int slot, bool raised)
{
    if (Node* card = getChildByTag(TAG_ICON_FRAME + slot))
        card->setPosition(cardPlace(slot, raised));
    if (Node* bar = getChildByTag(TAG_HP_GAUGE + slot))
        bar->setPosition(hpBarPlace(slot, raised));
}

void Fight::attackStep(bool isParty, int index, int panelCount)
{
    ss::Player* actor = actingBody(isParty, index);
    if (!actor)
        return;
    actor->play(actorAnimation(isParty, index, "attack"), 1, 0);
    // ssCallbackRunBackEnd sets the step back to 1 for an actor that is still alive.
    actor->setStep(5.0f);
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this, isParty, index, panelCount] {
        auto* attacker = dynamic_cast<ss::Player*>(getChildByTag(bodyTag(isParty, index)));
        // The resolution returns at once for an attacker already
        // dead and no run-back follows: its turn ends here.
        if (!attacker || !checkAlive(isParty, index)) {
            endAction(isParty, index);
            return;
        }
        ssCallbackAttackEnd(attacker, isParty ? panelCount : 0);
        // The resolution runs the attacker back in 0.02 s; then the
        // turn goes on, whatever the skill did to the attacker.
        runAction(Sequence::create(DelayTime::create(0.02f), CallFunc::create([this, isParty, index] {
            // The body is fetched afresh because the pointer used for the strike may no longer be
            // valid. If it is gone, the action is ended without a run-back.
            if (auto* back = dynamic_cast<ss::Player*>(getChildByTag(bodyTag(isParty, index))))
                ssCallbackRunBackEnd(back, isParty, index);
            else
                endAction(isParty, index);
        }),
            nullptr));
    }),
        nullptr));
}

// The actor has run back after its skill (or died on the way): home, stay, and the turn goes
// on. useSkill runs it when the resolution's run-back has ended; a second call for the same
// action does nothing.
void Fight::ssCallbackRunBackEnd(ss::Player* actor, bool isParty, int index)
{
    if (!actor)
        return;
    // Once per action: the action's record of where the actor stood marks it under way.
    if (!mActionHomes.count(actor->getTag()))
        return;
    // A combatant that died in its own action is neither animated nor moved.
    if (checkAlive(isParty, index)) {
        actor->play(actorAnimation(isParty, index, "stay"), 0, 0);
        actor->setStep(1.0f);
        // A run-back move still finishing this frame must not push it past home.
        actor->stopAllActions();
        // Stopping the actions comes first, so that no running move can change the position set
        // here.
        auto home = mActionHomes.find(actor->getTag());
        if (home != mActionHomes.end())
            actor->setPosition(home->second);
    }
    endAction(isParty, index);
}

// The common end of an action for both sides, reached with or without a strike. A member's card
// and bar go down again and it is free to act; an enemy's end gives the input back to the player.
void Fight::endAction(bool isParty, int index)
{
    // Erasing the record makes a later ssCallbackRunBackEnd for the same action return early.
    mActionHomes.erase(bodyTag(isParty, index));
    if (isParty) {
        // While _rengekiNum is above 0, the end of a member's action does not pass the turn.
        if (_rengekiNum <= 0)
            passTurnAfter(1.26f, true);
        raiseMemberFrames(index, false);
        mUserCharaBusyFlags[index] = false;
        return;
    }
    giveInputBack(1.12f);
    _rengekiNum = 0;
    // The hold lasts 1.01 s and so runs out just before the input returns at 1.12 s.
    holdAutoFight(1.01f);
    if (mWaveActive)
        schedule(schedule_selector(Fight::update));
}

// Does nothing unless mAutoFightDoing is set. Otherwise it trades that flag for mAutoFightIgnore,
// which is cleared again after the given time.
void Fight::holdAutoFight(float seconds)
{
    if (!mAutoFightDoing)
        return;
    mAutoFightDoing = false;
    mAutoFightIgnore = true;
    runAction(
        Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { mAutoFightIgnore = false; }), nullptr));
}

void Fight::giveInputBack(float delay)
{
    // Captured now and compared when the delay ends: a call made at line-up 2 that fires at
    // line-up 3 changes nothing, not even the turn number.
    const int lineUp = mLineUpNumber;
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, lineUp] {
        // One of an older wave must not open the board during the
        // run or on the next wave's turn.
        if (lineUp != mLineUpNumber)
            return;
        // A new turn: end-of-move steps made before now are stale.
        ++mTurnNumber;
        currentTurnType = 0;
        // A wave that ended meanwhile keeps its board covered.
        if (mWaveActive)
            showIcon();
    }),
        nullptr));
}
