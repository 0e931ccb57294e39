#include "battle/Battle.h"

#include "engine/scene/Label.h"

#include <algorithm>

using namespace engine;

void Battle::updateArenaAutoBattle(float dt)
{
    auto* common = Common::getInstance();
    // The scheduler runs five times faster in an auto battle; the budget counts real seconds.
    common->mAutoBattleSeconds = std::max(0.0f, common->mAutoBattleSeconds - dt / 5);
    Node* header = getChildByName("headerBG");
    if (auto* left = header ? dynamic_cast<Label*>(header->getChildByName("autoBattleSecondsText")) : nullptr)
        left->setString(common->formatText(60, { static_cast<double>(common->mAutoBattleSeconds) }));
}
