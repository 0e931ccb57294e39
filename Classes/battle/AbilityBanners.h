#pragma once

#include "Common.h"

#include "engine/base/Types.h"

#include <functional>
#include <map>
#include <string>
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

    // The abilities pass of a battle's set-up: every ability each deck member and each enemy
    // has learned up to its level goes through `apply(isParty, index, abilityId)` in level
    // order, and its names rise beside the body (tag slot below `partyPlaces`, or 5 + index).
    static void applyLearned(engine::Node* layer, const std::map<int, std::map<std::string, int>>& enemies,
        int partyPlaces, const std::function<void(bool isParty, int index, int abilityId)>& apply);
};
