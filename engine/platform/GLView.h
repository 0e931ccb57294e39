#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>

namespace engine {

// How the design resolution maps onto the frame. SHOW_ALL scales the whole design area to
// fit and keeps it visible, with borders where the aspect ratios differ.
enum class ResolutionPolicy { SHOW_ALL, EXACT_FIT, NO_BORDER, FIXED_WIDTH, FIXED_HEIGHT };

// Surface format the game asks for.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The view the scenes are shown in. This base is the headless view (a frame with no
// window); a window front end installs its own kind through setFactory.
class GLView : public Ref {
public:
    using Factory = std::function<GLView*(const std::string& name)>;

    // Through the factory when one is set, else a headless view of the default frame size.
    // The result is autoreleased.
    static GLView* create(const std::string& name);
    static GLView* createHeadless(const std::string& name, const Size& frameSize = DEFAULT_FRAME_SIZE);
    static void setFactory(Factory factory);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    static constexpr Size DEFAULT_FRAME_SIZE = Size(640, 1136);

    const std::string& getViewName() const { return mName; }
    // Pixels of the window (or of the headless frame).
    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return mFrameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return mDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }
    // The part of the design area that shows, in design points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Design points to frame pixels.
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    // Where the design area lies in the frame, in pixels (frame origin top-left).
    Rect getViewPortRect() const { return mViewPort; }
    // A frame pixel (origin top-left, y down) to design points (origin bottom-left, y up).
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;

    // Window-only behaviour; the headless view has no window.
    virtual bool isOpenGLReady() { return true; }
    virtual bool windowShouldClose() { return false; }
    virtual void pollEvents() {}
    virtual void swapBuffers() {}
    virtual void end() {}
    virtual bool isHeadless() const { return true; }

protected:
    GLView(const std::string& name, const Size& frameSize);
    void updateScale();

    std::string mName;
    Size mFrameSize;
    Size mDesignSize;
    ResolutionPolicy mPolicy = ResolutionPolicy::SHOW_ALL;
    float mScaleX = 1;
    float mScaleY = 1;
    Rect mViewPort;
};

} // namespace engine
