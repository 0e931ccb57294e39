#pragma once

#include <functional>

namespace engine {
class Node;
class Scene;
class Sprite;
namespace ui {
class ListView;
}
} // namespace engine

// The parts the home side's full screens and overlays share: the current stage's background,
// the footer with its back button, the scrolling list under the header, the fade to a screen.
class ScreenFrame {
public:
    ScreenFrame() = delete;

    // The current stage's "bg/bg_%s.png" centred at z 0; nothing (logged) when the stage kind
    // is neither 1 nor 2 or no master row matches.
    static void addStageBackground(engine::Node* screen);
    // "frame_footer.png" named "footerBG", middle-bottom at (W x 0.5, 100), with the back
    // button "backButton" middle-left at its left edge; back runs after "se_touch".
    static engine::Sprite* addFooter(engine::Node* screen, std::function<void()> back);
    // A vertical list view (centre gravity, bounce, margin) of (W, H x heightFraction),
    // anchored middle-top at (W x 0.5, H x topFraction).
    static engine::ui::ListView* createList(float heightFraction, float topFraction, float margin = 8);
    // Replaces the running scene with a 1.0 s fade; nothing when no scene was made.
    static void fadeTo(engine::Scene* scene);
};
