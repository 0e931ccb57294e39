#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The header every screen frame shares, and the currency amounts on it, named as the refresh
// of Common::changeCoin and Common::changeDiamond finds them.
class ScreenHeader {
public:
    ScreenHeader() = delete;

    // "header.png" named "headerBG" at (0.5, 0.96) of the visible size, added to parent, with
    // the title label "title" anchored middle-left at (0.06, 0.5) of it.
    static engine::Sprite* add(engine::Node* parent, const std::string& title);
    // The frame picture named frameName at (x, 0.5) of the header, holding the amount of
    // user_parameter's column as the label named column, right-aligned at (labelX, 0.5).
    static engine::Sprite* addAmount(engine::Sprite* header, const std::string& frameName, const std::string& picture,
                                     float x, const std::string& column, float labelX);
};
