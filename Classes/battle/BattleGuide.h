#pragma once

namespace engine {
class Layer;
}

// The main tutorial's guide over a battle layer, shared by both battle scenes.
namespace BattleGuide {

constexpr int TAG = 121;
constexpr int Z_ORDER = 109;

// Drops the guide (child TAG); unless `removeOnly`, shows the step saved as "TutorialID" in its
// place when that step belongs to a battle.
void check(engine::Layer& layer, bool removeOnly);

} // namespace BattleGuide
