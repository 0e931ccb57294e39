/*
 * Wraps a frame source and the Director's render callback to take one screenshot when the run
 * ends, either after the render in which the end was requested or when the inner source stops.
 */
#include "engine/render/ScreenshotAtStop.h"

#include "engine/base/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"

namespace engine::render {

ScreenshotAtStop::ScreenshotAtStop(std::unique_ptr<FrameSource> inner, std::string path)
    : mInner(std::move(inner))
    , mPath(std::move(path))
{
    Director* director = Director::getInstance();
    mOuterRender = director->getRenderCallback();
    director->setRenderCallback([this] {
        if (mOuterRender)
            mOuterRender();
        // The game asked to end in this frame: there is no next one to wait for.
        if (Director::getInstance()->isEndRequested())
            capture();
    });
}

ScreenshotAtStop::~ScreenshotAtStop()
{
    // The installed callback captures `this`, so it must not outlive the object.
    Director::getInstance()->setRenderCallback(mOuterRender);
}

bool ScreenshotAtStop::nextFrame(bool animating, float& dt)
{
    if (mInner->nextFrame(animating, dt))
        return true;
    capture();
    return false;
}

void ScreenshotAtStop::capture()
{
    // Set by a failed save too: whichever path comes first makes the only attempt.
    if (mResult)
        return;
    mResult = saveScreenshot(mPath);
    if (*mResult)
        log("screenshot: %s", mPath.c_str());
}

} // namespace engine::render
