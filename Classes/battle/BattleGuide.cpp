/*
 * Swaps the tutorial guide on a battle layer for the one matching the saved step, or just takes it
 * away.
 */
#include "battle/BattleGuide.h"

#include "UD.h"
#include "home/TutorialLayer.h"

#include "engine/scene/Layer.h"

namespace {

// Steps of the main tutorial that are played inside a battle.
bool isBattleStep(int step)
{
    switch (step) {
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
        return true;
    default:
        return false;
    }
}

} // namespace

void BattleGuide::check(engine::Layer& layer, bool removeOnly)
{
    // Dropped before any return, so repeated calls leave at most one guide under this tag.
    layer.removeChildByTag(TAG);
    if (removeOnly)
        return;
    const int step = UD::loadInt("TutorialID");
    if (!isBattleStep(step))
        return;
    if (auto* guide = TutorialLayer::create(step))
        layer.addChild(guide, Z_ORDER, TAG);
}
