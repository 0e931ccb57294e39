#pragma once

#include "engine/scene/Layer.h"

// The help overlay of one page: a popup with the page's title that closes itself.
class HelpLayer : public engine::Layer {
public:
    static HelpLayer* create(int page);
    bool init(int page);
    using engine::Layer::init;

    int getPage() const { return mPage; }

private:
    int mPage = 0;
};
