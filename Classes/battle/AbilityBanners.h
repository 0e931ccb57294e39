#pragma once

#include "Common.h"

#include "engine/base/Types.h"

#include <vector>

namespace engine {
class Node;
}

// The names of a combatant's abilities rising one after another beside it, in both battle
// scenes: at most SHOWN of them, drawn at random when it has more, then a closing banner.
class AbilityBanners {
public:
    AbilityBanners() = delete;

    static constexpr int SHOWN = 10;

    // Banners on `layer` for `abilities` (ids of "ability_master", 0 left out by the caller)
    // of the combatant standing at `anchor`.
    static void show(engine::Node* layer, std::vector<int> abilities, const Common::Table& master, engine::Vec2 anchor);
};
