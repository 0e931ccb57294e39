// Pictures inside a clip cannot be blitted by our own sampling: SDL's triangles pick their
// texels with roundings of their own, and the clipped picture must keep SDL's bytes. Instead a
// quad seen again at the very same place is drawn once by SDL, without blending, onto a
// picture of our own; what it wrote there (the picture's texels as SDL sampled and tinted them)
// is kept and laid with the plain blend from then on, which is SDL's own for untinted pictures
// at their own size.

#include "engine/base/Log.h"
#include "engine/render/SoftwareRendererImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::render {
namespace {

// Samples kept at most, in bytes: past it clipped quads go on through the triangles.
constexpr std::size_t MAX_SAMPLE_BYTES = 48u << 20;
// Two fills no texel can tell apart from untouched: a pixel covered reads the same over both.
constexpr uint32_t FIRST_FILL = 0x5a3c96e1u;
constexpr uint32_t SECOND_FILL = 0xa5c3691eu;

} // namespace

bool SoftwareRenderer::Impl::drawSampled(SDL_Texture* texture, const SDL_Surface* pixels, const SDL_Vertex* vertices,
    int vertexCount, const int* indices, int indexCount)
{
    if (clipDepth == 0 || !directPaths || !texture || !pixels || probeWalk || boundsWalk || coverageOnly
        || blendMode != SDL_BLENDMODE_BLEND)
        return false;
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    if (!(std::fabs(minX) < 1e6f && std::fabs(maxX) < 1e6f && std::fabs(minY) < 1e6f && std::fabs(maxY) < 1e6f))
        return false;
    // The cells the triangles may touch, one more each side for their rounding; the clipped area
    // must hold them all, for SDL samples a quad it cuts otherwise.
    int left = static_cast<int>(std::floor(minX)) - 1;
    int top = static_cast<int>(std::floor(minY)) - 1;
    int right = static_cast<int>(std::ceil(maxX)) + 1;
    int bottom = static_cast<int>(std::ceil(maxY)) + 1;
    if (left < clipArea.x || top < clipArea.y || right > clipArea.x + clipArea.w || bottom > clipArea.y + clipArea.h
        || left < 0 || top < 0 || right > width || bottom > height || left >= right || top >= bottom)
        return false;

    // The key: the texture and every vertex and index as given.
    std::string key(sizeof texture + sizeof(SDL_Vertex) * static_cast<std::size_t>(vertexCount)
            + sizeof(int) * static_cast<std::size_t>(indexCount),
        '\0');
    char* at = key.data();
    std::memcpy(at, &texture, sizeof texture);
    at += sizeof texture;
    std::memcpy(at, vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(vertexCount));
    at += sizeof(SDL_Vertex) * static_cast<std::size_t>(vertexCount);
    std::memcpy(at, indices, sizeof(int) * static_cast<std::size_t>(indexCount));

    auto found = samples.find(key);
    if (found == samples.end()) {
        // Seen once: a quad in motion is never at the same place twice, so only the second
        // sighting pays for sampling.
        auto [seen, first] = seenQuads.try_emplace(key, frame);
        if (first || seen->second == frame) {
            seen->second = frame;
            return false;
        }
        SDL_Surface* sampled = sampleQuad(texture, pixels, vertices, vertexCount, indices, indexCount,
            SDL_Rect { left, top, right - left, bottom - top });
        if (!sampled)
            return false;
        seenQuads.erase(seen);
        found = samples.emplace(key, SampleEntry { texture, sampled, left, top, frame }).first;
        sampleBytes += static_cast<std::size_t>(sampled->pitch) * static_cast<std::size_t>(sampled->h);
    }
    SampleEntry& entry = found->second;
    entry.lastUsed = frame;
    PendingBlit blit(entry.samples, false, Color4B(255, 255, 255, 255));
    blit.mapped = true;
    blit.adjacent = true;
    blit.rowStep = entry.samples->pitch / 4;
    blit.rowsAt = blitOffsets.size();
    blitOffsets.push_back(0);
    blit.columnsAt = blitOffsets.size();
    blitOffsets.push_back(0);
    queueBlit(blit, entry.top, entry.top + entry.samples->h, entry.left, entry.left + entry.samples->w);
    return true;
}

SDL_Surface* SoftwareRenderer::Impl::sampleQuad(SDL_Texture* texture, const SDL_Surface* pixels,
    const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, const SDL_Rect& area)
{
    if (sampleBytes + static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4 > MAX_SAMPLE_BYTES)
        return nullptr;
    if (!sampleRenderer) {
        // As large as the picture: the quad is drawn where it stands, for SDL's roundings hang on
        // where that is.
        sampleSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        sampleRenderer = sampleSurface ? SDL_CreateSoftwareRenderer(sampleSurface) : nullptr;
        if (!sampleRenderer) {
            log("renderer: no picture to sample clipped quads on: %s", SDL_GetError());
            SDL_FreeSurface(sampleSurface);
            sampleSurface = nullptr;
            sampleFailed = true;
        }
    }
    if (sampleFailed || SDL_MUSTLOCK(sampleSurface))
        return nullptr;
    SDL_Texture* copy = SDL_CreateTextureFromSurface(sampleRenderer, const_cast<SDL_Surface*>(pixels));
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy || !kept || SDL_MUSTLOCK(kept)) {
        SDL_DestroyTexture(copy);
        SDL_FreeSurface(kept);
        return nullptr;
    }
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &scaleMode);
    SDL_SetTextureScaleMode(copy, scaleMode);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    auto rowOf = [](SDL_Surface* on, int x, int y) {
        return reinterpret_cast<uint32_t*>(
                   static_cast<uint8_t*>(on->pixels) + static_cast<std::ptrdiff_t>(y) * on->pitch)
            + x;
    };
    bool drawn = true;
    for (uint32_t fill : { FIRST_FILL, SECOND_FILL }) {
        for (int y = 0; y < area.h; ++y)
            std::fill_n(rowOf(sampleSurface, area.x, area.y + y), area.w, fill);
        drawn = drawn && SDL_RenderGeometry(sampleRenderer, copy, vertices, vertexCount, indices, indexCount) == 0;
        SDL_RenderFlush(sampleRenderer);
        for (int y = 0; y < area.h; ++y) {
            const uint32_t* from = rowOf(sampleSurface, area.x, area.y + y);
            uint32_t* to = rowOf(kept, 0, y);
            if (fill == FIRST_FILL) {
                std::copy_n(from, area.w, to);
                continue;
            }
            // Untouched pixels keep their fill, which differs between the two draws.
            for (int x = 0; x < area.w; ++x)
                to[x] = to[x] == from[x] ? to[x] : 0;
        }
    }
    SDL_DestroyTexture(copy);
    if (!drawn) {
        SDL_FreeSurface(kept);
        return nullptr;
    }
    return kept;
}

void SoftwareRenderer::Impl::dropSamples(SDL_Texture* texture, uint64_t unusedFor)
{
    for (auto it = samples.begin(); it != samples.end();) {
        SampleEntry& entry = it->second;
        if ((texture && entry.texture == texture) || (!texture && frame - entry.lastUsed > unusedFor)) {
            sampleBytes -= static_cast<std::size_t>(entry.samples->pitch) * static_cast<std::size_t>(entry.samples->h);
            SDL_FreeSurface(entry.samples);
            it = samples.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = seenQuads.begin(); it != seenQuads.end();) {
        const SDL_Texture* seen = nullptr;
        std::memcpy(&seen, it->first.data(), sizeof seen);
        if ((texture && seen == texture) || (!texture && frame - it->second > 1))
            it = seenQuads.erase(it);
        else
            ++it;
    }
}

} // namespace engine::render
