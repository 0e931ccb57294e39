#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// What the stand-ins of screens still to come show: a title line and one button that leaves.
class StandInScreen {
public:
    StandInScreen() = delete;

    // The title centred on parent and the button "btn_back.png" below it; leave runs on
    // touch end after the effect "se_touch".
    static void build(engine::Node* parent, const std::string& title, const std::function<void()>& leave);
    // An overlay stand-in: a dimming cover that keeps touches from below, the title, and the
    // back button that removes the overlay.
    static void buildOverlay(engine::Node* overlay, const std::string& title);
};
