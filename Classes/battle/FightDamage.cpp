#include "battle/Fight.h"

#include "battle/rules/Damage.h"

#include "Common.h"
#include "Sound.h"
#include "UD.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

using namespace engine;

namespace {

int readInt(const std::string& text)
{
    return Common::getInstance()->stoi(text);
}

bool inResourceTree(const std::string& path)
{
    auto* files = FileUtils::getInstance();
    return files->isFileExist(files->getWritablePath() + "resource/" + path);
}

// One effect of a skill on the target at `at`, as the "EffectMode" setting draws it.
void playSkillEffect(Fight* fight, std::string name, Vec2 at)
{
    const std::string mode = UD::loadString("EffectMode");
    if (mode == "1") {
        auto file = [](const std::string& n) { return "ss/skill/effect" + n + "/effect" + n + ".ssbp"; };
        if (!inResourceTree(file(name)))
            name = "0";
        Sound::playSE("effect/effect" + name);
        ss::ResourceManager::getInstance()->addData(file(name));
        auto* player = ss::Player::create();
        player->setData("effect" + name);
        player->play("effect" + name + "/effect", 1, 0);
        player->setStep(7.0f);
        player->setScale(0.5f);
        player->setFlippedX(true);
        player->setPosition(at);
        player->setPlayEndCallback([fight](ss::Player* done) { fight->ssCallbackSkillEffectEnd(done); });
        fight->addChild(player, 104, "skillEffect");
    } else if (mode == "2") {
        auto file = [](const std::string& n) { return "ss/peffect/" + n + ".plist"; };
        if (!inResourceTree(file(name)))
            name = "1";
        Sound::playSE("effect/effect" + name);
        auto* particles
            = ParticleSystemQuad::create(FileUtils::getInstance()->getWritablePath() + "resource/" + file(name));
        if (!particles)
            return;
        particles->setAutoRemoveOnFinish(true);
        particles->resetSystem();
        particles->setPosition(at);
        fight->addChild(particles, 104, "skillParticles");
    }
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
    return Damage::critical(stats["criticalRate"], stats["criticalDamage"], rates[6], rates[7], damage);
}

void Fight::setSkillEffect(int side, int index, std::vector<std::string> names)
{
    if (Common::getInstance()->mEffectCutFlag)
        return;
    Node* target = getChildByTag(side == SIDE_ENEMY ? TAG_ENEMY_BODY + index : index);
    if (!target)
        return;
    const Vec2 at = side == SIDE_ENEMY || side == SIDE_PARTY ? target->getPosition() : Vec2::ZERO;
    // All are scheduled now, 0.3 s apart, so they play even when the attack is over.
    for (std::size_t k = 0; k < names.size(); ++k)
        runAction(Sequence::create(DelayTime::create(static_cast<float>(k) * 0.3f),
            CallFunc::create([this, names, k, at] { playSkillEffect(this, names[k], at); }), nullptr));
}

void Fight::ssCallbackSkillEffectEnd(ss::Player* player)
{
    player->removeFromParent();
}
