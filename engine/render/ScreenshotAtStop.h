#pragma once

#include "engine/platform/FrameSource.h"

#include <memory>
#include <optional>
#include <string>

namespace engine::render {

// Passes another frame source through and, when it says stop, writes what the screen shows
// then (before the Director lets the scenes go).
class ScreenshotAtStop : public FrameSource {
public:
    ScreenshotAtStop(std::unique_ptr<FrameSource> inner, std::string path);
    bool nextFrame(bool animating, float& dt) override;

    // Empty until the picture was due; then whether it was written.
    std::optional<bool> getResult() const { return mResult; }
    const std::string& getPath() const { return mPath; }

private:
    std::unique_ptr<FrameSource> mInner;
    std::string mPath;
    std::optional<bool> mResult;
};

} // namespace engine::render
