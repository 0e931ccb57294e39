/*
 * Connects the battle's stat tables to the Damage rules and starts skill effects on the field.
 * Party values come from Common and enemy values from the battle itself, so a caller must pass the
 * matching side and index.
 */
#include "battle/Fight.h"

#include "battle/SkillEffect.h"
#include "battle/rules/Damage.h"

#include "Common.h"

#include "sskit/Player.h"

using namespace engine;

namespace {

// Handed to the attribute rule as its way of turning table cells into numbers.
int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

} // namespace

int Fight::calculateDamage(int attack, int defense)
{
    return Damage::base(attack, defense);
}

int Fight::getAttributeCoefficient(int attackerAttributeID, int targetAttributeID)
{
    return Damage::attributeCoefficient(
        Common::getInstance()->getCSV("attribute"), attackerAttributeID, targetAttributeID, readInt);
}

int Fight::checkCriticalDamage(bool isParty, int index, int damage)
{
    auto* common = Common::getInstance();
    auto& stats = isParty ? common->mUserCharaStatuses[index] : mEnemyCharaStatuses[index];
    auto& rates = isParty ? common->mUserCharaSkillBDRates[index] : mEnemyCharaSkillBDRates[index];
    return Damage::critical(stats, rates, damage);
}

// Does nothing when effects are cut or the target has no figure. Each effect player removes itself
// through ssCallbackSkillEffectEnd().
void Fight::setSkillEffect(int side, int index, std::vector<std::string> names)
{
    if (Common::getInstance()->mEffectCutFlag)
        return;
    Node* target = getChildByTag(side == SIDE_ENEMY ? TAG_ENEMY_BODY + index : index);
    if (!target)
        return;
    // A side that is neither enemy nor party plays at the origin, yet still needs a node tagged
    // with the index.
    const Vec2 at = side == SIDE_ENEMY || side == SIDE_PARTY ? target->getPosition() : Vec2::ZERO;
    SkillEffect::schedule(this, names, at, { 7.0f, true, [this](ss::Player* done) { ssCallbackSkillEffectEnd(done); } });
}

void Fight::ssCallbackSkillEffectEnd(ss::Player* player)
{
    player->removeFromParent();
}
