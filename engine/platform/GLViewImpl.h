#pragma once

#include "engine/platform/GLView.h"

namespace engine {

// The game's entry for making its view by name: a window when the front end has installed
// its factory, the headless view otherwise.
class GLViewImpl {
public:
    static GLView* create(const std::string& name) { return GLView::create(name); }
    static GLView* createWithRect(const std::string& name, const Rect& rect);
};

} // namespace engine
