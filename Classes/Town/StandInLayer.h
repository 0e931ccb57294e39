#pragma once

#include "Town/TouchLayer.h"

#include <string>

namespace engine {
class Label;
}

// What the town's menus and popups that are still to come show meanwhile: a dimmed screen
// with their title, closed by a tap anywhere. They change no saved state.
class StandInLayer : public TouchLayer {
public:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const std::string& getTitle() const { return mTitle; }

protected:
    StandInLayer() = default;
    bool initWithTitle(const std::string& title);
    void setText(const std::string& text);
    // Runs when the tap closes it, before it is removed.
    virtual void onClose() { }

    std::string mTitle;
    engine::Label* mLabel = nullptr; // child
};
