#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace ss {
class Player;
}

// A skill's effects on its target, as the settings string "EffectMode" draws them: "1" sprite
// animations ("ss/skill/effect%s/effect%s.ssbp", "0" when missing), "2" particles
// ("ss/peffect/%s.plist", "1" when missing), each with its sound; anything else nothing.
class SkillEffect {
public:
    SkillEffect() = delete;

    // How the scene shows an animated effect; `onEnd` runs when it has played.
    struct Look {
        float step = 7.0f;
        bool mirrored = true;
        std::function<void(ss::Player*)> onEnd;
    };

    // Every effect of `names` on `layer` at `at`, the first now and the next 0.3 s apart: all
    // scheduled at once, so they play even when the attack is over.
    static void schedule(engine::Node* layer, const std::vector<std::string>& names, engine::Vec2 at, const Look& look);
    static void play(engine::Node* layer, std::string name, engine::Vec2 at, const Look& look);
};
