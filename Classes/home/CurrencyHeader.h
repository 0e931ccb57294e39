#pragma once

namespace engine {
class Node;
class Sprite;
} // namespace engine

// A currency frame on a screen header: the amount of user_parameter, named as the refresh of
// Common::changeCoin and Common::changeDiamond finds it, and the "+" button that opens the
// shop on that currency's tab over the screen.
class CurrencyHeader {
public:
    CurrencyHeader() = delete;

    enum class Currency { Coin, Diamond };

    // The frame "coinBG" or "diamondBG" at (x, 0.5) of header, its amount "coin" or
    // "diamond" right-aligned at (labelX, 0.5) of the frame, and the button "coinPlus" or
    // "diamondPlus" middle-right at the frame's right edge, adding the shop at z 109 to screen
    // (or to its parent, for a screen that is itself an overlay).
    static engine::Sprite* add(engine::Node* screen, engine::Sprite* header, Currency currency, float x, float labelX,
                               bool shopOnParent = false);
};
