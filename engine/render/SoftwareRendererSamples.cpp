// Pictures inside a clip cannot be blitted by our own sampling: SDL's triangles pick their
// texels with roundings of their own, and the clipped picture must keep SDL's bytes. Instead a
// quad seen again at the very same place is drawn once by SDL, whole and without blending, onto
// a picture of our own; what it wrote there (the picture's texels as SDL sampled and tinted
// them) is kept and laid with the plain blend from then on, which is SDL's own for untinted
// pictures at their own size, and only its part inside the clipped area is laid. Shapes of one
// opaque colour that the direct fill cannot take (off whole pixels, not upright, a stencil's
// shapes) are kept the same way, inside clips and out: what SDL covers of them.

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
// Quads and the rectangles of shapes: a few corners each.
constexpr int MAX_VERTICES = 8;

bool isOpaqueLike(const SDL_Color& color, const SDL_Color& first)
{
    return color.a == 255 && color.r == first.r && color.g == first.g && color.b == first.b;
}

} // namespace

bool SoftwareRenderer::Impl::drawSampled(SDL_Texture* texture, const SDL_Surface* pixels, const SDL_Vertex* vertices,
    int vertexCount, const int* indices, int indexCount)
{
    if (!directPaths || probeWalk || boundsWalk || blendMode != SDL_BLENDMODE_BLEND || vertexCount > MAX_VERTICES)
        return false;
    // A stencil's shapes count as opaque white, whatever their pixels.
    SDL_Vertex white[MAX_VERTICES];
    if (coverageOnly) {
        for (int i = 0; i < vertexCount; ++i)
            white[i] = SDL_Vertex { vertices[i].position, SDL_Color { 255, 255, 255, 255 }, SDL_FPoint { 0, 0 } };
        vertices = white;
        texture = nullptr;
        pixels = nullptr;
    }
    if (texture) {
        // Outside clips the blits sample pictures themselves.
        if (clipDepth == 0 || !pixels)
            return false;
    } else {
        // Shapes of one opaque colour: what SDL covers is all there is to keep, and laying it
        // sets those pixels as SDL's opaque fill does.
        for (int i = 0; i < vertexCount; ++i)
            if (!isOpaqueLike(vertices[i].color, vertices[0].color))
                return false;
    }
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
    // The cells the triangles may touch, one more each side for their rounding, on the picture:
    // SDL draws the whole quad there, uncut, as it does into a clip's own picture.
    int left = std::max(static_cast<int>(std::floor(minX)) - 1, 0);
    int top = std::max(static_cast<int>(std::floor(minY)) - 1, 0);
    int right = std::min(static_cast<int>(std::ceil(maxX)) + 1, width);
    int bottom = std::min(static_cast<int>(std::ceil(maxY)) + 1, height);
    if (left >= right || top >= bottom)
        return false;
    // Only its part inside the clipped area shows.
    int firstColumn = std::max(left, clipArea.x);
    int endColumn = std::min(right, clipArea.x + clipArea.w);
    int firstRow = std::max(top, clipArea.y);
    int endRow = std::min(bottom, clipArea.y + clipArea.h);
    if (firstColumn >= endColumn || firstRow >= endRow)
        return true;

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
    blitOffsets.push_back(static_cast<std::ptrdiff_t>(firstRow - entry.top) * blit.rowStep);
    blit.columnsAt = blitOffsets.size();
    blitOffsets.push_back(firstColumn - entry.left);
    queueBlit(blit, firstRow, endRow, firstColumn, endColumn);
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
    // Shapes of one colour go without a texture.
    SDL_Texture* copy
        = texture ? SDL_CreateTextureFromSurface(sampleRenderer, const_cast<SDL_Surface*>(pixels)) : nullptr;
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if ((texture && !copy) || !kept || SDL_MUSTLOCK(kept)) {
        SDL_DestroyTexture(copy);
        SDL_FreeSurface(kept);
        return nullptr;
    }
    if (copy) {
        SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
        SDL_GetTextureScaleMode(texture, &scaleMode);
        SDL_SetTextureScaleMode(copy, scaleMode);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    }
    SDL_SetRenderDrawBlendMode(sampleRenderer, SDL_BLENDMODE_NONE);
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
    if (copy)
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
