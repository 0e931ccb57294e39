#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

#include <string>

// One step of a secondary guide: the tutorial popup's marker and popup, with the row and
// marker place of its type and step. Types 2 and 3 are the home and formation guides, 4 to 8
// the battle's, which share one table in the order they come up in play.
class TutorialType2Layer : public engine::Layer {
public:
    static TutorialType2Layer* create(int type, int step);
    ~TutorialType2Layer() override;
    void onEnterTransitionDidFinish() override;
    bool init(int type, int step);
    using engine::Layer::init;

    struct Place {
        const char* table; // "" for a type without a table
        int row;           // 1-based
        engine::Vec2 marker;
    };
    // Where (type, step) reads its row and puts its marker, in fractions of the visible size;
    // a marker of (-1, -1) stands off screen.
    static Place placeOf(int type, int step);

    int getStep() const { return mStep; }
    const std::string& getText() const { return mText; }

private:
    int mStep = 0;
    std::string mText;
};
