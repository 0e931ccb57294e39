#pragma once

#include "engine/scene/Layer.h"

#include <string>

// The footer bar of the character screens: formation, level-up, synthesis, sale and help.
// The button of the screen named by the word does not react but looks like the others; a
// chosen screen is added to the menu itself, so it covers the screen that holds the menu.
class CharaOperationMenuLayer : public engine::Layer {
public:
    static CharaOperationMenuLayer* create(const std::string& screen);
    ~CharaOperationMenuLayer() override;
    bool init(const std::string& screen);
    using engine::Layer::init;

    // The help page of a screen word: formation 3, buildup 4, synthesis 5, sale 6, else 2.
    static int helpPage(const std::string& screen);

    static constexpr int SCREEN_Z = 109;
};
