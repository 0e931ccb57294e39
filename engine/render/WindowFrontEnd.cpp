/*
 * Checks for a real display and connects the engine to a window through two callbacks: one makes
 * the view, the other draws the running scene and then presents it each frame.
 */
#include "engine/render/WindowFrontEnd.h"

#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/WindowView.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine::render {
namespace {

// The largest scale at which the window still fits the usable screen height.
float fittingScale()
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0)
        return 1.f;
    // With 1000 usable pixels the limit is a window 900 high; the result is never above 1, so a
    // large screen does not enlarge the window.
    float fit = static_cast<float>(usable.h) * WindowFrontEnd::FIT_SCREEN_SHARE / GLView::DEFAULT_FRAME_SIZE.height;
    return std::min(1.f, fit);
}

} // namespace

bool WindowFrontEnd::isDisplayAvailable()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    // Undoes the init above. On success video stays open, which fittingScale needs to read the
    // screen's bounds.
    if (!real)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

void WindowFrontEnd::install(float scale)
{
    GLView::setFactory([scale](const std::string& name) -> GLView* {
        // Evaluated when a view is made, not at install.
        float chosen = scale > 0 ? scale : fittingScale();
        return WindowView::create(name, chosen);
    });
    Director::getInstance()->setRenderCallback([] {
        auto* window = dynamic_cast<WindowView*>(Director::getInstance()->getOpenGLView());
        if (!window)
            return;
        SoftwareRenderer& renderer = SoftwareRenderer::getInstance();
        renderer.drawRunningScene();
        window->present(renderer);
    });
}

} // namespace engine::render
