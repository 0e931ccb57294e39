#pragma once

#include <string>

namespace engine::render {

// Draws what the screen shows now (the running scene, or the fade in progress) and writes
// it as a PNG of the design size. False, with a log line, when the file cannot be written.
// Game thread only.
bool saveScreenshot(const std::string& path);

} // namespace engine::render
