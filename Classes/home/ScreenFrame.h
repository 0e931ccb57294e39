#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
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
    // A new scene of that name holding Screen::create() (when it could be made).
    template <class Screen> static engine::Scene* createScene(const std::string& name)
    {
        auto* scene = engine::Scene::create();
        scene->setName(name);
        if (auto* screen = Screen::create())
            scene->addChild(screen);
        return scene;
    }
    // The header with text titleText and, right-aligned at 0.94 of it, the count "counted of
    // total" as text 54 writes it.
    static engine::Sprite* addCountHeader(engine::Node* screen, int titleText, int counted, int total);
    // Outlined popup text with its anchor at `at` of its parent.
    static engine::Label* label(const std::string& text, float size, engine::Vec2 anchor, engine::Vec2 at);
};
