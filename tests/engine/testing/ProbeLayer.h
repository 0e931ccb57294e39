#pragma once

#include "engine/base/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

#include <cstdint>
#include <vector>

// A layer with one touch target, named "target" (50 x 40 at (100, 200), bottom-left anchored),
// that records what its listener hears, and a per-frame counter.
class ProbeLayer : public engine::Layer {
public:
    struct Heard {
        engine::Touch::Phase phase;
        engine::Vec2 location;
        uint64_t frame;
    };

    static ProbeLayer* create();
    bool init() override;
    void update(float dt) override;

    const std::vector<Heard>& heard() const { return mHeard; }
    int updates() const { return mUpdates; }

private:
    void record(engine::Touch::Phase phase, const engine::Touch* touch);

    std::vector<Heard> mHeard;
    int mUpdates = 0;
};
