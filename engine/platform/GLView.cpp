/*
 * Creates views and computes how the design area maps onto the frame. Each change of frame size,
 * design size or policy runs updateScale, which refreshes the scales and the viewport; the visible
 * area and the point conversion are derived from those. The factory and the context attributes are
 * shared by the whole program, and a factory affects only views created after it is set.
 */
#include "engine/platform/GLView.h"

#include <algorithm>

namespace engine {
namespace {

GLView::Factory& factory()
{
    // Built on first use, so it is ready even when called during static initialisation.
    static GLView::Factory instance;
    return instance;
}

GLContextAttrs& contextAttrs()
{
    static GLContextAttrs attrs;
    return attrs;
}

} // namespace

GLView::GLView(const std::string& name, const Size& frameSize) : mName(name), mFrameSize(frameSize), mDesignSize(frameSize)
{
    updateScale();
}

GLView* GLView::create(const std::string& name)
{
    // A factory that returns null also ends in the headless view.
    if (factory()) {
        if (GLView* view = factory()(name))
            return view;
    }
    return createHeadless(name);
}

GLView* GLView::createHeadless(const std::string& name, const Size& frameSize)
{
    auto* view = new GLView(name, frameSize);
    // The caller must retain the view to keep it.
    view->autorelease();
    return view;
}

void GLView::setFactory(Factory newFactory)
{
    factory() = std::move(newFactory);
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs)
{
    contextAttrs() = attrs;
}

const GLContextAttrs& GLView::getGLContextAttrs()
{
    return contextAttrs();
}

void GLView::setFrameSize(float width, float height)
{
    mFrameSize = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0)
        return;
    mDesignSize = Size(width, height);
    mPolicy = policy;
    updateScale();
}

void GLView::updateScale()
{
    // Avoids dividing by zero; the previous scales and viewport stay in force.
    if (mDesignSize.width <= 0 || mDesignSize.height <= 0 || mFrameSize.width <= 0 || mFrameSize.height <= 0)
        return;
    mScaleX = mFrameSize.width / mDesignSize.width;
    mScaleY = mFrameSize.height / mDesignSize.height;
    // Take a frame of 640x1136 and a design of 320x480, giving scales of 2 and about 2.37.
    // SHOW_ALL uses 2, for a 640x960 viewport at (0, 88). NO_BORDER uses 2.37, so the viewport is
    // about 757 wide and starts near x = -59. FIXED_WIDTH uses 2 and changes the design height to
    // 568.
    switch (mPolicy) {
    case ResolutionPolicy::SHOW_ALL:
        mScaleX = mScaleY = std::min(mScaleX, mScaleY);
        break;
    case ResolutionPolicy::NO_BORDER:
        mScaleX = mScaleY = std::max(mScaleX, mScaleY);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        mScaleY = mScaleX;
        mDesignSize.height = mFrameSize.height / mScaleX;
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        mScaleX = mScaleY;
        mDesignSize.width = mFrameSize.width / mScaleY;
        break;
    case ResolutionPolicy::EXACT_FIT:
        break;
    }
    float w = mDesignSize.width * mScaleX;
    float h = mDesignSize.height * mScaleY;
    mViewPort = Rect((mFrameSize.width - w) / 2, (mFrameSize.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const
{
    if (mPolicy == ResolutionPolicy::NO_BORDER)
        return Size(std::min(mDesignSize.width, mFrameSize.width / mScaleX),
                    std::min(mDesignSize.height, mFrameSize.height / mScaleY));
    return mDesignSize;
}

Vec2 GLView::getVisibleOrigin() const
{
    if (mPolicy == ResolutionPolicy::NO_BORDER) {
        // In the example above about 270 of the 320 points show, so the origin is near x = 25.
        Size visible = getVisibleSize();
        return Vec2((mDesignSize.width - visible.width) / 2, (mDesignSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertFrameToDesign(const Vec2& framePoint) const
{
    float x = (framePoint.x - mViewPort.origin.x) / mScaleX;
    float yFromTop = (framePoint.y - mViewPort.origin.y) / mScaleY;
    // With SHOW_ALL in that example, pixel (0, 88) becomes (0, 480), the top left corner. Pixels
    // on the borders give points outside the design area.
    return Vec2(x, mDesignSize.height - yFromTop);
}

} // namespace engine
