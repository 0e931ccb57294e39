#pragma once

#include "engine/base/Types.h"

namespace engine {
class ActionInterval;
}

// The timed actions several screens share. Each builder returns a new action, released at the
// end of the frame unless the caller runs it on the node it animates. Times are seconds,
// distances design points (y up). Builders ending in a removal take their node out of its
// parent with cleanup.
class Animations {
public:
    Animations() = delete;

    // A step of 80 towards the side, in 0.05 (slow) or 0.02.
    static engine::ActionInterval* charaRunningAction(bool toRight, bool slow);
    static engine::ActionInterval* charaAppearanceAction(bool toRight);
    static engine::ActionInterval* charaAppearanceFightAction(bool toRight);
    // Four shakes of 8 to the right and back, 0.4 in all.
    static engine::ActionInterval* charaDamageAction();
    // Rises and falls back with a bounce, fades and goes (0.9); or waits, rises fading and goes (1.0).
    static engine::ActionInterval* hpValueAction(bool bounce);
    static engine::ActionInterval* commentBoxAction();
    static engine::ActionInterval* feverTextAction();
    // Fades in over 3.0; or fades out over 3.0 and goes.
    static engine::ActionInterval* feverBGAction(bool fadeIn);
    // Up 10 and back (down and back when !up) in 1.0, eased in and out.
    static engine::ActionInterval* bdIconArrowAction(bool up);
    // The shared "coinAnimation" spin, forever; built once per process.
    static engine::ActionInterval* coinAnimation();
    // A random wait of up to 0.30, then a back-in flight to `to` at 0.003 s per point, then gone.
    static engine::ActionInterval* coinMoveAction(const engine::Vec2& from, const engine::Vec2& to);
    // Hidden until index x 0.4, then rises twice by 26 and goes 1.0 after it appeared.
    static engine::ActionInterval* abilityNameAction(int index);
    static engine::ActionInterval* skillCharaFrameAction(bool up);
    // Waits 2.0, shows, rises 20 fading in 0.8 and goes.
    static engine::ActionInterval* dropIconAction();
    // To the middle of the visible area in 10.
    static engine::ActionInterval* openingTextAction();
    // Forever: shrinks to 0 in 1.0, then back to 1.0 at once.
    static engine::ActionInterval* tutorialTargetAction();
    // Forever: shrinks to 0 in 0.5, then back to 0.5 at once.
    static engine::ActionInterval* battleTargetAction();
    // Blinks in and out while rising 20 in 0.5, then goes.
    static engine::ActionInterval* levelUpAction();
    // Fades in while rising 20 in 0.35; the node stays.
    static engine::ActionInterval* stageClearAction();
};
