#pragma once

#include "engine/platform/FrameSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::render {

// Passes another frame source through and writes what the screen shows when the run stops:
// when that source says stop, or at the end of the frame in which the game asks the Director
// to end (before the scenes are let go). Joins the Director's render callback for the second
// case while it lives.
class ScreenshotAtStop : public FrameSource {
public:
    ScreenshotAtStop(std::unique_ptr<FrameSource> inner, std::string path);
    ~ScreenshotAtStop() override;
    ScreenshotAtStop(const ScreenshotAtStop&) = delete;
    ScreenshotAtStop& operator=(const ScreenshotAtStop&) = delete;

    bool nextFrame(bool animating, float& dt) override;

    // Empty until the picture was due; then whether it was written.
    std::optional<bool> getResult() const { return mResult; }
    const std::string& getPath() const { return mPath; }

private:
    void capture();

    std::unique_ptr<FrameSource> mInner;
    std::string mPath;
    std::optional<bool> mResult;
    std::function<void()> mOuterRender;
};

} // namespace engine::render
