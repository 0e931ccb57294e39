#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The first-run screen: the opening text scrolls up over the background; once it has
// arrived the first touch leads to the campaign popup or straight to the tutorial draw,
// both drawn above the text.
class Opening : public engine::Layer {
public:
    static engine::Scene* createScene();
    static Opening* create();
    bool init() override;

    // The pictures and the text scroll.
    void setBG();
    // A touch after the scroll leads on to the campaign or the tutorial draw.
    void setTouchListener();

    bool canTouch() const { return mCanTouch; }

private:
    void leadOn();

    bool mCanTouch = false;
    // Set once a touch has led on: what it opened takes over until the next scene.
    bool mLedOn = false;
};
