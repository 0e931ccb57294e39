/*
 * Plays a skill's effects one after another on a layer, as animations or particles. `schedule`
 * queues a delayed `play` for each name; `play` reads the mode, swaps a name without a file for a
 * fallback, then plays the sound and adds the node.
 */
#include "battle/SkillEffect.h"

#include "Sound.h"
#include "UD.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

using namespace engine;

namespace {

bool inResourceTree(const std::string& path)
{
    auto* files = FileUtils::getInstance();
    return files->isFileExist(files->getWritablePath() + "resource/" + path);
}

} // namespace

void SkillEffect::schedule(Node* layer, const std::vector<std::string>& names, Vec2 at, const Look& look)
{
    // Name k starts after k * 0.3 s, the third at 0.6 s. The callbacks copy name and look, since
    // the caller's may be gone when they run.
    for (std::size_t k = 0; k < names.size(); ++k)
        layer->runAction(Sequence::create(DelayTime::create(static_cast<float>(k) * 0.3f),
            CallFunc::create([layer, name = names[k], at, look] { play(layer, name, at, look); }), nullptr));
}

void SkillEffect::play(Node* layer, std::string name, Vec2 at, const Look& look)
{
    // Read at each play, so a changed setting already holds for effects still waiting.
    const std::string mode = UD::loadString("EffectMode");
    if (mode == "1") {
        auto file = [](const std::string& n) { return "ss/skill/effect" + n + "/effect" + n + ".ssbp"; };
        if (!inResourceTree(file(name)))
            name = "0";
        // After the fallback, so sound and picture belong to the same effect.
        Sound::playSE("effect/effect" + name);
        ss::ResourceManager::getInstance()->addData(file(name));
        auto* player = ss::Player::create();
        player->setData("effect" + name);
        player->play("effect" + name + "/effect", 1, 0);
        player->setStep(look.step);
        player->setScale(0.5f);
        player->setFlippedX(look.mirrored);
        player->setPosition(at);
        player->setPlayEndCallback(look.onEnd);
        layer->addChild(player, 104, "skillEffect");
    } else if (mode == "2") {
        // Particles take nothing from `look`: `onEnd` is not called, and a caller must not wait
        // for it in this mode.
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
        layer->addChild(particles, 104, "skillParticles");
    }
}
