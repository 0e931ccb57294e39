/*
 * Counts down the shared auto battle budget and reports when it is spent.
 */
#include "battle/AutoBattleBudget.h"

#include "Common.h"

#include "engine/scene/Label.h"

#include <algorithm>

bool AutoBattleBudget::spend(float dt, engine::Label* shown)
{
    auto* common = Common::getInstance();
    const double left = static_cast<double>(common->mAutoBattleSeconds) - static_cast<double>(dt) / 5.0;
    // Clamping to 0 keeps the shown time from going negative; a frame of 0.1 takes 0.02 off.
    common->mAutoBattleSeconds = std::max(0.f, static_cast<float>(left));
    if (shown)
        shown->setString(common->formatText(60, { static_cast<double>(common->mAutoBattleSeconds) }));
    return common->mAutoBattleSeconds <= 0;
}
