#pragma once

namespace engine {
class Label;
}

// The arena auto battle's time budget, `Common::mAutoBattleSeconds`, as both battle scenes
// count it down every frame.
class AutoBattleBudget {
public:
    AutoBattleBudget() = delete;

    // Takes a frame of `dt` scaled seconds (the auto battle runs at time scale 5, so dt / 5
    // real ones), never below 0, and shows the rest in `shown` (text 60) when there is one.
    // True when the budget is spent.
    static bool spend(float dt, engine::Label* shown);
};
