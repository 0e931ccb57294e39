#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// What the home side's screens share beyond the character screens' frame: the current
// stage's background, the counting header of the books, named scenes and the fade to one.
class ScreenFrame {
public:
    ScreenFrame() = delete;

    // The current stage's "bg/bg_%s.png"; empty (logged) when the stage kind is neither 1 nor 2
    // or no master row matches.
    static std::string stageBackground();
    // That picture centred at z 0, named "bg"; nothing when there is none.
    static void addStageBackground(engine::Node* screen);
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
};
