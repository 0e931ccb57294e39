/*
 * Feeds this scene's combatant data to the shared Damage rules and plays skill effects over
 * bodies. Base damage, attribute coefficient and critical are separate calls that keep no state
 * between them. Effects are handed to SkillEffect, whose players come back through the end
 * callback and are taken off the layer there.
 */
#include "battle/Battle.h"

#include "battle/SkillEffect.h"
#include "battle/rules/Damage.h"

#include "Common.h"

#include "sskit/Player.h"

using namespace engine;

namespace {

int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

} // namespace

int Battle::calculateDamage(int attack, int defense)
{
    return Damage::base(attack, defense, Damage::OlderScene);
}

int Battle::getAttributeCoefficient(int attackerAttributeID, int targetAttributeID)
{
    return Damage::attributeCoefficient(
        Common::getInstance()->getCSV("attribute"), attackerAttributeID, targetAttributeID, readInt);
}

int Battle::checkCriticalDamage(bool isParty, int index, int damage)
{
    auto* common = Common::getInstance();
    // Status and rates must come from the same side. For an enemy, operator[] adds an empty entry
    // when the index is unknown.
    return Damage::critical(isParty ? common->mUserCharaStatuses[index] : mEnemyCharaStatuses[index],
        isParty ? common->mUserCharaSkillBDRates[index] : mEnemyCharaSkillBDRates[index], damage);
}

// Effects play whatever the effect-cut setting says, at three times speed, mirrored only on a
// member of the party.
void Battle::setSkillEffect(int side, int index, std::vector<std::string> names)
{
    // A party body's tag is its bare slot, so enemy 2 is tag 7 and member 2 is tag 2.
    Node* target = getChildByTag(side == SIDE_ENEMY ? TAG_ENEMY_BODY + index : index);
    if (!target)
        return;
    const Vec2 at = side == SIDE_ENEMY || side == SIDE_PARTY ? target->getPosition() : Vec2::ZERO;
    SkillEffect::schedule(
        this, names, at, { 3.0f, side == SIDE_PARTY, [this](ss::Player* done) { ssCallbackSkillEffectEnd(done); } });
}

void Battle::ssCallbackSkillEffectEnd(ss::Player* player)
{
    player->removeFromParent();
}
