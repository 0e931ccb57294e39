// A particle description (property list) made into an emitter and run for a few frames of
// very different lengths.
#include "FuzzSupport.h"

#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystemQuad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string path = fuzzsupport::writableDir() + "resource/ss/peffect/fuzz.plist";
    fuzzsupport::writeFile(path, fuzzsupport::text(data, size));
    if (engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(path)) {
        for (float delta : {1.f / 60, 1.f / 60, 0.5f, 1.f / 60, 30.f}) {
            system->update(delta);
            system->getParticleCount();
        }
        system->stopSystem();
        system->update(1.f / 60);
        system->resetSystem();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
