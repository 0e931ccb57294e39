#pragma once

#include "engine/scene/Label.h"

namespace engine::ui {

// A layout's text: a label that remembers the box the layout gave it (its custom size), so a
// screen can swap it for a label of its own in the same place.
class Text : public Label {
public:
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize, const Size& customSize);

    const Size& getCustomSize() const { return mCustomSize; }
    TextHAlignment getTextHorizontalAlignment() const { return getHorizontalAlignment(); }
    TextVAlignment getTextVerticalAlignment() const { return getVerticalAlignment(); }
    std::string getDescription() const override { return "Text"; }

protected:
    Text() = default;
    Size mCustomSize;
};

} // namespace engine::ui
