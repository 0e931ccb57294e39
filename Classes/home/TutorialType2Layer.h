#pragma once

#include "engine/scene/Layer.h"

// A guide of the battle: the text of table "tutorialtype4" for (type, step) in a comment box
// over the field. The next touch anywhere closes it and goes on to what lies below.
class TutorialType2Layer : public engine::Layer {
public:
    static TutorialType2Layer* create(int type, int step);
    bool init(int type, int step);
    using engine::Layer::init;

    const std::string& getText() const { return mText; }

private:
    std::string mText;
};
