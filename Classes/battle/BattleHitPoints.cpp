#include "battle/Battle.h"
#include "battle/rules/HitPoints.h"

#include "engine/scene/ProgressTimer.h"

#include <algorithm>

using namespace engine;

// Hit points without kills yet: the bar follows, and a side with nobody standing ends the battle.
void Battle::changeHP(int side, int index, int hitKind, int amount)
{
    const bool party = side == SIDE_PARTY;
    auto& sideStats = party ? Common::getInstance()->mUserCharaBattleStatuses : mEnemyCharaBattleStatuses;
    auto& hp = sideStats[index];
    const HitPoints::Change change = HitPoints::apply(hp["currentHP"], hp["maxHP"], hitKind == 0, amount);
    if (!change.applies)
        return;
    hp["currentHP"] = change.hp;
    Node* bar = getChildByTag((party ? TAG_HP_BAR : TAG_ENEMY_HP_BAR) + index);
    if (auto* timer = bar ? bar->getChildByName<ProgressTimer*>("timerHP") : nullptr)
        timer->setPercentage(change.percent);
    if (change.hp > 0)
        return;
    const bool anyStanding = std::any_of(sideStats.begin(), sideStats.end(),
                                         [](auto& entry) { return entry.second["currentHP"] > 0; });
    if (!anyStanding)
        setVictoryOrDefeat(!party, false);
}
