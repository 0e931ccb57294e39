/*
 * Builds quad particle systems by constructing and then initialising them, deleting the object
 * when init fails; a success comes back autoreleased, so a caller that keeps it must retain it.
 */
#include "engine/scene/ParticleSystemQuad.h"

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile)
{
    auto* system = new ParticleSystemQuad();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count)
{
    auto* system = new ParticleSystemQuad();
    if (system->initWithTotalParticles(count)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

} // namespace engine
