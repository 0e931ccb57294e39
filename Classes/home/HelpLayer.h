#pragma once

#include "engine/scene/Layer.h"

#include <string>

// The help overlay for one page (its address is row page - 1 of "helpwebview"); for now the
// page's title and address and a close button. It removes itself when closed.
class HelpLayer : public engine::Layer {
public:
    static HelpLayer* create(int page);
    bool init(int page);

    int getPage() const { return mPage; }

private:
    int mPage = 0;
};
