#include "engine/render/ScreenshotAtStop.h"

#include "engine/base/Log.h"
#include "engine/render/Screenshot.h"

namespace engine::render {

ScreenshotAtStop::ScreenshotAtStop(std::unique_ptr<FrameSource> inner, std::string path)
    : mInner(std::move(inner)), mPath(std::move(path))
{
}

bool ScreenshotAtStop::nextFrame(bool animating, float& dt)
{
    if (mInner->nextFrame(animating, dt))
        return true;
    if (!mResult) {
        mResult = saveScreenshot(mPath);
        if (*mResult)
            log("screenshot: %s", mPath.c_str());
    }
    return false;
}

} // namespace engine::render
