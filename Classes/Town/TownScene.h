#pragma once

#include "engine/scene/Layer.h"

// The town's screen, as far as the application's lifecycle reaches it: the background hook
// and the foreground hook, which reloads the building timers once the town has buildings.
class TownScene : public engine::Layer {
public:
    static TownScene* create();
    bool init() override;

    virtual void onEnterBackground();
    virtual void onEnterForeground();
};
