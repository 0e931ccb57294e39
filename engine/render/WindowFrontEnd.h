#pragma once

namespace engine::render {

// Choosing and installing the window. The only place the program opens SDL video.
class WindowFrontEnd {
public:
    // True when SDL's video driver is a real display ("x11" or "wayland"); its "offscreen"
    // and "dummy" drivers, which SDL picks silently without one, count as none.
    static bool isDisplayAvailable();
    // Views made from now on are windows of `scale` times the design size (0: fit the
    // screen), and every frame draws the running scene into the window.
    static void install(float scale);

    // How much of the screen height a fitted window may take.
    static constexpr float FIT_SCREEN_SHARE = 0.9f;
};

} // namespace engine::render
