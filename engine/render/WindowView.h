#pragma once

#include "engine/platform/GLView.h"

#include <memory>
#include <string>

namespace engine::render {

class SoftwareRenderer;

// The game's window: shows the software-rendered picture scaled with the show-all policy and
// turns the mouse into touches (button down, drag, up) in design coordinates, queued for the
// game thread. Escape or closing the window asks to quit; B sends the application to the
// background and brings it back.
class WindowView : public GLView {
public:
    // `scale` sizes the window against the design resolution; null (and a log line) when SDL
    // cannot open a window. The result is autoreleased.
    static WindowView* create(const std::string& name, float scale);
    ~WindowView() override;

    // Copies the renderer's picture into the window.
    void present(const SoftwareRenderer& renderer);
    bool isInBackground() const { return mInBackground; }

    bool isOpenGLReady() override;
    bool windowShouldClose() override { return mShouldClose; }
    void pollEvents() override;
    void swapBuffers() override { }
    void end() override;
    bool isHeadless() const override { return false; }

    // A window pixel (origin top-left) to design points (origin bottom-left, y up), pulled
    // onto the picture when it lies on a border.
    static Vec2 windowToDesign(const GLView& view, const Vec2& windowPoint);
    // True when the window pixel lies on the picture rather than on a border.
    static bool isOnPicture(const GLView& view, const Vec2& windowPoint);
    // The wheel as a pinch about `centre` (design points): two fingers 100 points apart
    // spread by a tenth for each notch up, close by a tenth for each notch down.
    static void queueWheelPinch(const Vec2& centre, int notches);

private:
    struct Impl;
    WindowView(const std::string& name, const Size& frameSize, std::unique_ptr<Impl> impl);
    void toggleBackground();

    std::unique_ptr<Impl> mImpl;
    bool mShouldClose = false;
    bool mInBackground = false;
    bool mTouching = false;
    Vec2 mLastTouch;
};

} // namespace engine::render
