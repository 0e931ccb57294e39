/*
 * Redraws the running scene before saving, so the picture doesn't depend on an earlier draw.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/SoftwareRenderer.h"

namespace engine::render {

bool saveScreenshot(const std::string& path)
{
    SoftwareRenderer& renderer = SoftwareRenderer::getInstance();
    renderer.drawRunningScene();
    return renderer.savePNG(path);
}

} // namespace engine::render
