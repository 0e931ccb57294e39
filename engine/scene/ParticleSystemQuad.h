#pragma once

#include "engine/scene/ParticleSystem.h"

namespace engine {

// The particle system the game creates: every particle drawn as a tinted, textured square.
class ParticleSystemQuad : public ParticleSystem {
public:
    // A missing or unreadable file is logged and gives null.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int count);
    std::string getDescription() const override { return "ParticleSystemQuad"; }

protected:
    ParticleSystemQuad() = default;
};

} // namespace engine
