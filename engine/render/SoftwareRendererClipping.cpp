// ClippingNode without a stencil buffer: the software renderer has no custom blend modes, so
// the children are drawn over clear pixels, the stencil likewise, and the children's pixels
// outside the stencil are cleared on the CPU before the picture is laid on. Only where both the
// children and the stencil draw matters: there they are drawn in turn onto the picture itself,
// which gets back what lay under them with the cut children over it. Without direct paths both
// go into SDL pictures of their own, over the whole picture.

#include "engine/base/Log.h"
#include "engine/render/SoftwareRendererImpl.h"
#include "engine/scene/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// min(channel * 255 / alpha, 255) for every alpha (high byte) and channel (low byte): three
// divisions a pixel cost more than the rest of the cut.
const uint8_t* undoneChannels()
{
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> made(256 * 256, 0);
        for (uint32_t alpha = 1; alpha < 256; ++alpha)
            for (uint32_t channel = 0; channel < 256; ++channel)
                made[alpha << 8 | channel] = static_cast<uint8_t>(std::min<uint32_t>(channel * 255 / alpha, 255));
        return made;
    }();
    return table.data();
}

// Cuts `content` (drawn over clear pixels) by the stencil's alpha: clear where the stencil
// does not count, and colours undone from their alpha elsewhere: by `undone`, or with null
// dividing as ever (the way without direct paths, which the direct one is compared with).
inline uint32_t cutPixel(uint32_t content, uint32_t stencilAlpha, uint32_t limit, bool inverted, const uint8_t* undone)
{
    bool inside = stencilAlpha > limit;
    if (inside == inverted)
        return 0;
    // Drawing onto a clear picture leaves colours multiplied by their alpha: undo it.
    uint32_t alpha = content >> 24;
    if (alpha == 0 || alpha == 255)
        return content;
    if (!undone) {
        auto channel
            = [&](int shift) { return std::min<uint32_t>(((content >> shift) & 0xff) * 255 / alpha, 255) << shift; };
        return (alpha << 24) | channel(16) | channel(8) | channel(0);
    }
    const uint8_t* byAlpha = undone + (alpha << 8);
    auto channel = [&](int shift) { return static_cast<uint32_t>(byAlpha[(content >> shift) & 0xff]) << shift; };
    return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

// The cut content over the pixel beneath, as SDL lays a picture with plain blending: colour and
// alpha (the picture's own counting as 255) scaled by 256, not 255.
inline uint32_t layPixel(uint32_t content, uint32_t under)
{
    uint32_t alpha = content >> 24;
    if (alpha == 0)
        return under;
    if (alpha == 255)
        return content;
    uint32_t keep = 255 - alpha;
    // Two channels a word: a byte times a byte stays within its 16 bits.
    auto scaled = [](uint32_t pair, uint32_t by) { return ((pair * by) >> 8) & 0x00ff00ffu; };
    uint32_t redBlue = scaled(content & 0x00ff00ffu, alpha) + scaled(under & 0x00ff00ffu, keep);
    uint32_t alphaGreen
        = scaled(0x00ff0000u | ((content >> 8) & 0xffu), alpha) + scaled((under >> 8) & 0x00ff00ffu, keep);
    return redBlue + (alphaGreen << 8);
}

// The cut for the many pixels where it takes one of two words: the content where it shows and
// is opaque, what lay under where it is cut away or clear. Four at a time while a group of four
// holds only such pixels, a group with any other pixel as ever. `stencil` is the row the stencil
// lies on and gets the result. Returns how many pixels of the row it did, from the left.
int cutPlainPixels(uint32_t* stencil, const uint32_t* content, const uint32_t* under, int count, uint32_t limit,
    bool inverted, const uint8_t* undone)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i limits = _mm_set1_epi32(static_cast<int>(limit));
    const __m128i flip = _mm_set1_epi32(inverted ? -1 : 0);
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i none = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4) {
        __m128i onStencil = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stencil + x));
        __m128i drawn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(content + x));
        __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
        __m128i shows = _mm_xor_si128(_mm_cmpgt_epi32(_mm_srli_epi32(onStencil, 24), limits), flip);
        __m128i alpha = _mm_srli_epi32(drawn, 24);
        __m128i whole = _mm_cmpeq_epi32(alpha, opaque);
        __m128i clear = _mm_cmpeq_epi32(alpha, none);
        __m128i plain = _mm_or_si128(_mm_cmpeq_epi32(shows, none), _mm_or_si128(whole, clear));
        if (_mm_movemask_epi8(plain) != 0xffff) {
            for (int i = x; i < x + 4; ++i)
                stencil[i] = layPixel(cutPixel(content[i], stencil[i] >> 24, limit, inverted, undone), under[i]);
            continue;
        }
        __m128i take = _mm_and_si128(shows, whole);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(stencil + x),
            _mm_or_si128(_mm_and_si128(take, drawn), _mm_andnot_si128(take, below)));
    }
#endif
    return x;
}

uint32_t alphaLimit(float threshold)
{
    return threshold >= 1 ? 0 : static_cast<uint32_t>(std::lround(threshold * 255.f));
}

} // namespace

bool SoftwareRenderer::Impl::makeClipTargets()
{
    if (clipDepth < static_cast<int>(clipTargets.size()))
        return true;
    ClipTargets made { makeTarget(renderer, width, height), makeTarget(renderer, width, height) };
    if (!made.content || !made.stencil) {
        log("renderer: no picture for a clipping node: %s", SDL_GetError());
        SDL_DestroyTexture(made.content);
        SDL_DestroyTexture(made.stencil);
        return false;
    }
    clipTargets.push_back(made);
    return true;
}

SDL_Rect SoftwareRenderer::Impl::drawnBounds(ClippingNode* clipper, const AffineTransform& world, bool stencil)
{
    BoundsWalk walk;
    BoundsWalk* outer = boundsWalk;
    boundsWalk = &walk;
    if (stencil)
        drawTree(clipper->getStencil(), world);
    else
        drawContents(clipper, world);
    boundsWalk = outer;
    if (!walk.any)
        return SDL_Rect {};
    // Whole pixels around what the triangles may touch, one more each side for their rounding.
    auto left = static_cast<int>(std::max(std::floor(walk.minX) - 1, -1.f));
    auto top = static_cast<int>(std::max(std::floor(walk.minY) - 1, -1.f));
    auto right = static_cast<int>(std::min(std::ceil(walk.maxX) + 1, static_cast<float>(width) + 1));
    auto bottom = static_cast<int>(std::min(std::ceil(walk.maxY) + 1, static_cast<float>(height) + 1));
    return SDL_Rect { left, top, right - left, bottom - top };
}

void SoftwareRenderer::Impl::drawClipping(ClippingNode* clipper, const AffineTransform& world)
{
    if (boundsWalk) {
        // Inside a stencil being measured: what the content draws is more than what shows.
        drawContents(clipper, world);
        return;
    }
    if (!directPaths) {
        drawClippingThroughTargets(clipper, world);
        return;
    }
    // The clipped picture goes over what is queued.
    layBlits();
    SDL_RenderFlush(renderer);
    const SDL_Rect outerArea = clipArea;
    // Only where the content draws, and, unless inverted (the content showing wherever the
    // stencil is not), where the stencil does too.
    SDL_Rect area {};
    SDL_Rect content = drawnBounds(clipper, world, false);
    if (!SDL_IntersectRect(&outerArea, &content, &area))
        return;
    if (!clipper->isInverted()) {
        SDL_Rect stencil = drawnBounds(clipper, world, true);
        if (!SDL_IntersectRect(&area, &stencil, &area))
            return;
    }
    if (static_cast<int>(clipUnder.size()) <= clipDepth) {
        clipUnder.resize(static_cast<std::size_t>(clipDepth) + 1);
        clipContent.resize(static_cast<std::size_t>(clipDepth) + 1);
    }
    std::size_t words = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
    // Indexed anew after nested clipping, which may grow the lists.
    const int depth = clipDepth;
    clipUnder[static_cast<std::size_t>(depth)].resize(words);
    clipContent[static_cast<std::size_t>(depth)].resize(words);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const int pitch = surface->pitch;
    auto rowOf
        = [&](int y) { return reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch) + area.x; };
    // A large area's rows go in bands on the blits' threads; each row is its own, so the bytes
    // are those of one thread.
    constexpr long long FEW_PIXELS = 16 * 1024;
    auto eachRow = [&](const std::function<void(int y)>& rowDone) {
        if (static_cast<long long>(area.w) * area.h < FEW_PIXELS) {
            for (int y = 0; y < area.h; ++y)
                rowDone(y);
            return;
        }
        bands.run(area.h, [&](int, int first, int end) {
            for (int y = first; y < end; ++y)
                rowDone(y);
        });
    };
    auto copyArea = [&](std::vector<uint32_t>& to) {
        eachRow(
            [&](int y) { std::copy_n(rowOf(area.y + y), area.w, to.data() + static_cast<std::size_t>(y) * area.w); });
    };
    auto clearArea = [&] { eachRow([&](int y) { std::fill_n(rowOf(area.y + y), area.w, 0u); }); };

    copyArea(clipUnder[static_cast<std::size_t>(depth)]);
    ++clipDepth;
    setClipArea(area);
    clearArea();
    drawContents(clipper, world);
    layBlits();
    SDL_RenderFlush(renderer);
    copyArea(clipContent[static_cast<std::size_t>(depth)]);

    clearArea();
    float threshold = std::clamp(clipper->getAlphaThreshold(), 0.f, 1.f);
    // With threshold 1 every shape of the stencil counts, even where its pixels are clear.
    bool outerCoverage = coverageOnly;
    coverageOnly = threshold >= 1;
    drawTree(clipper->getStencil(), world);
    coverageOnly = outerCoverage;
    layBlits();
    SDL_RenderFlush(renderer);
    --clipDepth;

    // The stencil lies on the picture now: the content cut by it goes over what lay under.
    uint32_t limit = alphaLimit(threshold);
    bool inverted = clipper->isInverted();
    const std::vector<uint32_t>& drawn = clipContent[static_cast<std::size_t>(depth)];
    const std::vector<uint32_t>& under = clipUnder[static_cast<std::size_t>(depth)];
    const uint8_t* undone = undoneChannels();
    eachRow([&](int y) {
        uint32_t* row = rowOf(area.y + y);
        const uint32_t* from = drawn.data() + static_cast<std::size_t>(y) * area.w;
        const uint32_t* below = under.data() + static_cast<std::size_t>(y) * area.w;
        int x = cutPlainPixels(row, from, below, area.w, limit, inverted, undone);
        for (; x < area.w; ++x)
            row[x] = layPixel(cutPixel(from[x], row[x] >> 24, limit, inverted, undone), below[x]);
    });
    setClipArea(outerArea);
}

void SoftwareRenderer::Impl::drawClippingThroughTargets(ClippingNode* clipper, const AffineTransform& world)
{
    // The clipped picture goes over what is queued.
    layBlits();
    if (!makeClipTargets())
        return;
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

    uint32_t limit = alphaLimit(threshold);
    bool inverted = clipper->isInverted();
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = cutPixel(content[i], stencil[i] >> 24, limit, inverted, nullptr);
    SDL_UpdateTexture(targets.content, nullptr, content.data(), width * 4);
    SDL_SetTextureBlendMode(targets.content, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, targets.content, nullptr, nullptr);
}

} // namespace engine::render
