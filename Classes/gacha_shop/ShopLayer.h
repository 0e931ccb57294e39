#pragma once

#include "engine/scene/Layer.h"

// The shop overlay opened on one tab (1 diamonds, 3 items); for now its title and a close
// button. It covers the screen below and removes itself when closed.
class ShopLayer : public engine::Layer {
public:
    static ShopLayer* create(int mode);
    bool init(int mode);

    int getMode() const { return mMode; }

private:
    int mMode = 0;
};
