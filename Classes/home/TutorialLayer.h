#pragma once

#include "Common.h"

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <string>

// One step of the main tutorial: a pulsing marker on the spot to touch next and a popup with
// the step's title and text from "tutorial". A guide, not a barrier: no dimming, no touch
// listener; the close button removes the popup and leaves the marker.
class TutorialLayer : public engine::Layer {
public:
    static TutorialLayer* create(int step);
    ~TutorialLayer() override;
    void onEnterTransitionDidFinish() override;
    bool init(int step);
    using engine::Layer::init;

    int getStep() const { return mStep; }
    const std::string& getText() const { return mText; }

    // The body every guide shares: the marker "target.png" at marker and the popup
    // "tutorialPopup" of row (0-based) of rows. Returns the explanation shown.
    static std::string buildGuide(engine::Layer* layer, const Common::Table& rows, int row, const engine::Vec2& marker);

private:
    int mStep = 0;
    std::string mText;
};
