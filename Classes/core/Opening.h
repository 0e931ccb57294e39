#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The first-run screen: the opening text scrolls up over the background; once it has
// arrived a touch leads to the campaign popup or straight to the tutorial draw.
class Opening : public engine::Layer {
public:
    static engine::Scene* createScene();
    static Opening* create();
    bool init() override;

    bool canTouch() const { return mCanTouch; }

private:
    void setBG();
    void setTouchListener();
    void leadOn();

    bool mCanTouch = false;
};
