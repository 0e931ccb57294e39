/*
 * Carries one combatant's turn from the chosen skill to the restart of the battle clock. The
 * choice travels in the stored skill index, written by autoUseSkill or by the skill window and
 * read by useSkill. useSkill marks the actor in mActingTag, plays run and attack, then hands over
 * to ssCallbackAttackEnd, which resolves the skill and schedules ssCallbackRunBackEnd. That last
 * step clears the mark and starts the clock, so a turn that breaks off earlier has to start the
 * clock itself.
 */
#include "battle/Battle.h"

#include "battle/FightWidgets.h"
#include "battle/rules/SkillChoice.h"

#include "Animations.h"
#include "Common.h"

#include "engine/base/Log.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"

using namespace engine;

namespace {

int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

// Party bodies carry their slot as tag, enemy bodies are shifted: enemy 2 has TAG_ENEMY_BODY + 2.
// ssCallbackAttackEnd splits tags back by the same rule, so the two must change together.
int bodyTag(bool isParty, int index)
{
    return isParty ? index : Battle::TAG_ENEMY_BODY + index;
}

} // namespace

bool Battle::checkSkillPhysics(int skillID)
{
    return SkillChoice::hasPower(
        Common::getInstance()->getCSV("skill_master"), skillID, SkillChoice::PhysicalColumn, readInt);
}

bool Battle::checkSkillMagic(int skillID)
{
    return SkillChoice::hasPower(
        Common::getInstance()->getCSV("skill_master"), skillID, SkillChoice::MagicColumn, readInt);
}

std::vector<SkillChoice::Entry> Battle::skillEntries(bool isParty, int index)
{
    auto* common = Common::getInstance();
    return SkillChoice::entries(
        isParty ? common->mUserCharaSkills[index] : mEnemyCharaSkills[index], common->getCSV("skill_master"), readInt);
}

SkillChoice::Seals Battle::skillSeals(bool isParty, int index)
{
    return SkillChoice::seals(
        isParty ? Common::getInstance()->mUserCharaSkillStatus[index] : mEnemyCharaSkillStatus[index]);
}

void Battle::autoUseSkill(bool isParty, int index)
{
    const int choice
        = SkillChoice::pick(SkillChoice::candidates(skillEntries(isParty, index), skillSeals(isParty, index)));
    (isParty ? Common::getInstance()->mUserCharaSkillIndex[index] : mEnemyCharaSkillIndex[index]) = choice;
    useSkill(isParty, index);
}

std::string Battle::actorAnimation(bool isParty, int index, const char* name)
{
    if (isParty)
        return FightWidgets::memberAnimation(index, name);
    return "chara" + std::to_string(mEnemyCharaStatuses[index]["SSID"]) + "/" + name;
}

// The actor runs out and attacks; the skill takes effect when the attack has played once.
void Battle::useSkill(bool isParty, int index)
{
    auto* common = Common::getInstance();
    auto& list = isParty ? common->mUserCharaSkills[index] : mEnemyCharaSkills[index];
    int& skillIndex = isParty ? common->mUserCharaSkillIndex[index] : mEnemyCharaSkillIndex[index];
    if (skillIndex < 0 || skillIndex >= static_cast<int>(list.size())) {
        // A stale index must not read past the list: the combatant attacks normally.
        log("Battle: skill %d of %s %d is not in its list", skillIndex, isParty ? "member" : "enemy", index);
        // skillIndex is a reference, so the stored choice falls back to entry 0 as well.
        skillIndex = 0;
    }
    auto* actor = dynamic_cast<ss::Player*>(getChildByTag(bodyTag(isParty, index)));
    // No animation starts on this path, so nothing would lead to ssCallbackRunBackEnd.
    if (list.empty() || !actor) {
        log("Battle: %s %d has nothing to act with", isParty ? "member" : "enemy", index);
        startClock();
        return;
    }
    auto& entry = list[static_cast<std::size_t>(skillIndex)];
    // Entry 0 is the basic attack and costs no use. Any other entry loses one as the run begins:
    // "3" becomes "2".
    if (skillIndex != 0)
        entry["count"] = std::to_string(readInt(entry["count"]) - 1);
    showSkillComment(entry["name"]);

    mActingTag = actor->getTag();
    actor->play(actorAnimation(isParty, index, "run"), 0, 0);
    actor->runAction(Sequence::create(Animations::charaRunningAction(actor->isFlippedX(), true),
        CallFunc::create([this, actor, isParty, index] {
            // Set only after the run out and just before the attack, so that the end of the attack
            // is what resolves the skill.
            actor->setPlayEndCallback([this](ss::Player* done) {
                done->setPlayEndCallback(nullptr);
                ssCallbackAttackEnd(done);
            });
            actor->play(actorAnimation(isParty, index, "attack"), 1, 0);
            actor->setStep(1.0f);
        }),
        nullptr));
}

void Battle::ssCallbackRunBackEnd(ss::Player* actor, bool isParty, int index)
{
    // Only the combatant marked as acting can end the turn, and only once: a second call finds -1
    // and leaves the clock alone.
    if (mActingTag < 0 || mActingTag != bodyTag(isParty, index))
        return;
    mActingTag = -1;
    // The body may have gone while the skill was resolved; the clock starts even so.
    if (actor) {
        actor->play(actorAnimation(isParty, index, "stay"), 0, 0);
        actor->setStep(1.0f);
    }
    startClock();
}

void Battle::showSkillComment(const std::string& text)
{
    FightWidgets::commentBox(this, text, 0.9f);
}
