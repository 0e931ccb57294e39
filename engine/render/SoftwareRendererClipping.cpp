// ClippingNode without a stencil buffer: the software renderer has no custom blend modes, so
// the children are drawn into a picture of their own, the stencil into another, and the
// children's pixels outside the stencil are cleared on the CPU before the picture is laid on.

#include "engine/base/Log.h"
#include "engine/render/SoftwareRendererImpl.h"
#include "engine/scene/ClippingNode.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

SDL_Texture* makeTarget(SDL_Renderer* renderer, int width, int height)
{
    SDL_Texture* target
        = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target)
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    return target;
}

void clearTarget(SDL_Renderer* renderer)
{
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
}

bool readTarget(SDL_Renderer* renderer, std::vector<uint32_t>& pixels, int width, int height)
{
    pixels.resize(static_cast<std::size_t>(width) * height);
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
}

} // namespace

void SoftwareRenderer::Impl::drawClipping(ClippingNode* clipper, const AffineTransform& world)
{
    // The clipped picture goes over what is queued.
    layBlits();
    if (clipDepth >= static_cast<int>(clipTargets.size())) {
        ClipTargets made { makeTarget(renderer, width, height), makeTarget(renderer, width, height) };
        if (!made.content || !made.stencil) {
            log("renderer: no picture for a clipping node: %s", SDL_GetError());
            SDL_DestroyTexture(made.content);
            SDL_DestroyTexture(made.stencil);
            return;
        }
        clipTargets.push_back(made);
    }
    // Copies: nested clipping may grow the vector.
    ClipTargets targets = clipTargets[clipDepth];
    SDL_Texture* outer = SDL_GetRenderTarget(renderer);
    ++clipDepth;

    std::vector<uint32_t> content;
    std::vector<uint32_t> stencil;
    SDL_SetRenderTarget(renderer, targets.content);
    clearTarget(renderer);
    drawContents(clipper, world);
    bool ok = readTarget(renderer, content, width, height);

    SDL_SetRenderTarget(renderer, targets.stencil);
    clearTarget(renderer);
    float threshold = std::clamp(clipper->getAlphaThreshold(), 0.f, 1.f);
    // With threshold 1 every shape of the stencil counts, even where its pixels are clear.
    bool outerCoverage = coverageOnly;
    coverageOnly = threshold >= 1;
    drawTree(clipper->getStencil(), world);
    coverageOnly = outerCoverage;
    ok = ok && readTarget(renderer, stencil, width, height);
    --clipDepth;
    SDL_SetRenderTarget(renderer, outer);
    if (!ok) {
        log("renderer: cannot read a clipping picture: %s", SDL_GetError());
        return;
    }

    uint32_t limit = threshold >= 1 ? 0 : static_cast<uint32_t>(std::lround(threshold * 255.f));
    bool inverted = clipper->isInverted();
    for (std::size_t i = 0; i < content.size(); ++i) {
        bool inside = (stencil[i] >> 24) > limit;
        if (inside == inverted) {
            content[i] = 0;
            continue;
        }
        // Drawing onto a clear picture leaves colours multiplied by their alpha: undo it.
        uint32_t pixel = content[i];
        uint32_t alpha = pixel >> 24;
        if (alpha == 0 || alpha == 255)
            continue;
        auto channel
            = [&](int shift) { return std::min<uint32_t>(((pixel >> shift) & 0xff) * 255 / alpha, 255) << shift; };
        content[i] = (alpha << 24) | channel(16) | channel(8) | channel(0);
    }
    SDL_UpdateTexture(targets.content, nullptr, content.data(), width * 4);
    SDL_SetTextureBlendMode(targets.content, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, targets.content, nullptr, nullptr);
}

} // namespace engine::render
