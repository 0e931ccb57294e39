#pragma once

#include "engine/scene/Layer.h"

// The prompt for a newer application build. Its button first opens the store page; a later
// press rebuilds the start-up screen, which asks the resource server again.
class AppUpdateLayer : public engine::Layer {
public:
    static AppUpdateLayer* create();
    bool init() override;

protected:
    AppUpdateLayer() = default;

private:
    void onButton();
};
