// Pictures without SDL's triangles: every textured quad that keeps its shape as a
// parallelogram (any scale, mirror, turn or skew) laid straight onto the picture. The blend is
// the one SDL's triangles use, so a blit and a triangle of the same picture look alike; SDL's
// own unmodulated blit rounds differently.

#include "engine/render/PixelBlend.h"
#include "engine/render/SoftwareRendererImpl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine::render {
namespace {

// Quads reaching further than this off the picture are left to SDL.
constexpr double FAR_OFF = 1e7;
// Corners this close to a pixel edge or an axis count as on it: a quarter turn in float leaves
// a few millionths of a pixel, which must not move a whole column.
constexpr double SNAP = 1.0 / 1024;
// Fewer queued pixels than this are laid on the calling thread: waking the bands costs more.
constexpr long long FEW_PIXELS = 16 * 1024;
// The bands are handed the queue each time it has grown by this many pixels.
constexpr long long OFFER_PIXELS = 16 * 1024;

// Upright or quarter-turned: each picture row and each picture column picks a fixed step into
// the texels (a column or a row of them), so the texel word is rows[r] + columns[k], or
// rows[0] + r * rowStep for rows one texel apart. `adjacent` columns (one texel apart: a picture
// at its own size) blend straight from the texel row; others are gathered into `gathered`
// first. Only picture rows in [bandFirst, bandEnd).
void blendCells(const SoftwareRenderer::Impl::PendingBlit& blit, const std::ptrdiff_t* rows,
    const std::ptrdiff_t* columns, std::vector<uint32_t>& gathered, uint32_t* to, int toPitchWords, int bandFirst,
    int bandEnd)
{
    const auto* texels = static_cast<const uint32_t*>(blit.pixels->pixels);
    int columnCount = blit.endColumn - blit.firstColumn;
    if (!blit.adjacent)
        gathered.resize(static_cast<std::size_t>(columnCount));
    int firstRow = std::max(blit.firstRow, bandFirst);
    int endRow = std::min(blit.endRow, bandEnd);
    for (int row = firstRow; row < endRow; ++row) {
        std::ptrdiff_t r = row - blit.firstRow;
        const uint32_t* source = texels + (blit.rowStep ? rows[0] + r * blit.rowStep : rows[r]);
        uint32_t* target = to + static_cast<std::ptrdiff_t>(row) * toPitchWords + blit.firstColumn;
        if (blit.adjacent) {
            PixelBlend::blendSpan(source + columns[0], blit.redLow, target, columnCount, blit.color);
            continue;
        }
        for (int k = 0; k < columnCount; ++k)
            gathered[static_cast<std::size_t>(k)] = source[columns[k]];
        PixelBlend::blendSpan(gathered.data(), blit.redLow, target, columnCount, blit.color);
    }
}

// One colour over the blit's rows in [bandFirst, bandEnd): set where opaque, else blended as
// through opaque white texels tinted by it.
void fillRows(const SoftwareRenderer::Impl::PendingBlit& blit, const uint32_t* white, uint32_t* to, int toPitchWords,
    int bandFirst, int bandEnd)
{
    const Color4B& color = blit.color;
    uint32_t opaque
        = 0xff000000u | static_cast<uint32_t>(color.r) << 16 | static_cast<uint32_t>(color.g) << 8 | color.b;
    int count = blit.endColumn - blit.firstColumn;
    int endRow = std::min(blit.endRow, bandEnd);
    // SDL's triangles: colour and alpha (255 for the shape's own) each scaled by 256, not 255.
    uint32_t keep = 255u - color.a;
    uint32_t add = ((255u * color.a) >> 8) << 24 | ((uint32_t(color.r) * color.a) >> 8) << 16
        | ((uint32_t(color.g) * color.a) >> 8) << 8 | ((uint32_t(color.b) * color.a) >> 8);
    for (int row = std::max(blit.firstRow, bandFirst); row < endRow; ++row) {
        uint32_t* target = to + static_cast<std::ptrdiff_t>(row) * toPitchWords + blit.firstColumn;
        if (color.a == 255) {
            std::fill_n(target, count, opaque);
        } else if (blit.byShifts) {
            // Two channels a word: a byte times `keep` stays within its 16 bits.
            for (int i = 0; i < count; ++i) {
                uint32_t d = target[i];
                uint32_t redBlue = (((d & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
                uint32_t alphaGreen = ((((d >> 8) & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
                target[i] = add + redBlue + (alphaGreen << 8);
            }
        } else {
            PixelBlend::blendSpan(white, false, target, count, color);
        }
    }
}

// x -> a + b * x, as a picture pixel centre maps to one quad or texel coordinate along a row.
struct Line {
    double a;
    double b;
    double at(double x) const { return a + b * x; }
};

// Narrows [lo, hi] to where the line lies in [0, 1].
void narrowTo(const Line& line, double& lo, double& hi)
{
    if (line.b == 0) {
        if (line.a < 0 || line.a >= 1)
            hi = lo - 1;
        return;
    }
    double x0 = -line.a / line.b;
    double x1 = (1 - line.a) / line.b;
    if (x0 > x1)
        std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
}

// Any other parallelogram: each pixel whose centre falls inside the quad (fractions s along
// bl->br and t along bl->tl in [0, 1)) takes the texel under that centre. Pixels of a row outside
// the quad get a clear texel, which leaves them as they are. Only picture rows in
// [bandFirst, bandEnd).
void blendAffine(const SoftwareRenderer::Impl::PendingBlit& blit, std::vector<uint32_t>& gathered, uint32_t* to,
    int toPitchWords, int bandFirst, int bandEnd)
{
    const SDL_Surface* from = blit.pixels;
    const auto& q = blit.quad;
    int firstColumn = blit.firstColumn;
    int endColumn = blit.endColumn;
    const auto* texels = static_cast<const uint8_t*>(from->pixels);
    double lastU = from->w - 1;
    double lastV = from->h - 1;
    int endRow = std::min(blit.endRow, bandEnd);
    for (int row = std::max(blit.firstRow, bandFirst); row < endRow; ++row) {
        double dy = row + 0.5 - q.originY;
        Line s { q.i01 * dy - q.i00 * q.originX, q.i00 };
        Line t { q.i11 * dy - q.i10 * q.originX, q.i10 };
        double lo = firstColumn + 0.5;
        double hi = endColumn - 0.5;
        narrowTo(s, lo, hi);
        narrowTo(t, lo, hi);
        if (lo > hi)
            continue;
        // One pixel of slack each side; the test below decides the edge pixels.
        int first = std::max(firstColumn, static_cast<int>(std::floor(lo - 0.5)) - 1);
        int end = std::min(endColumn, static_cast<int>(std::floor(hi - 0.5)) + 2);
        if (first >= end)
            continue;
        gathered.resize(static_cast<std::size_t>(end - first));
        for (int x = first; x < end; ++x) {
            uint32_t& texel = gathered[static_cast<std::size_t>(x - first)];
            texel = 0;
            double xc = x + 0.5;
            double sx = s.at(xc);
            double tx = t.at(xc);
            if (sx < 0 || sx >= 1 || tx < 0 || tx >= 1)
                continue;
            // Truncation is the floor once clamped to the texture.
            auto u = static_cast<int>(std::clamp(q.u0 + q.us * sx + q.ut * tx, 0.0, lastU));
            auto v = static_cast<int>(std::clamp(q.v0 + q.vs * sx + q.vt * tx, 0.0, lastV));
            texel = reinterpret_cast<const uint32_t*>(texels + static_cast<std::ptrdiff_t>(v) * from->pitch)[u];
        }
        uint32_t* target = to + static_cast<std::ptrdiff_t>(row) * toPitchWords + first;
        PixelBlend::blendSpan(gathered.data(), blit.redLow, target, end - first, blit.color);
    }
}

// Step into the texels for each of `count` picture cells starting at `first`, of a span of
// `cells` cells from `origin` whose texture runs from t0 to t1 (texels): sampled at the cell
// centres, `stride` words per texel. True when each cell steps exactly one texel on; then, with
// `firstOnly`, `out` may hold the first step alone.
bool mapCells(std::vector<std::ptrdiff_t>& out, long long first, int count, long long origin, long long cells,
    double t0, double t1, int texels, std::ptrdiff_t stride, bool firstOnly)
{
    double step = (t1 - t0) / static_cast<double>(cells);
    // A picture at its own size from a whole texel: the centres fall exactly half a texel on, so
    // the floor is plain counting.
    long long start = static_cast<long long>(t0) + (first - origin);
    if (step == 1 && t0 == std::floor(t0) && std::fabs(t0) < FAR_OFF && start >= 0 && start + count <= texels) {
        if (firstOnly) {
            out.assign(1, static_cast<std::ptrdiff_t>(start) * stride);
            return true;
        }
        out.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            out[static_cast<std::size_t>(i)] = static_cast<std::ptrdiff_t>(start + i) * stride;
        return true;
    }
    out.resize(static_cast<std::size_t>(count));
    bool adjacent = true;
    for (int i = 0; i < count; ++i) {
        double t = t0 + step * (static_cast<double>(first + i - origin) + 0.5);
        out[static_cast<std::size_t>(i)] = std::clamp(static_cast<int>(std::floor(t)), 0, texels - 1) * stride;
        adjacent
            = adjacent && (i == 0 || out[static_cast<std::size_t>(i)] == out[static_cast<std::size_t>(i - 1)] + stride);
    }
    return adjacent;
}

bool isNear(double a, double b)
{
    return std::fabs(a - b) <= SNAP;
}

} // namespace

bool SoftwareRenderer::Impl::blitQuad(const SDL_Surface* pixels, const SDL_Vertex vertices[4], SDL_Color color)
{
    // Only outside clips, with plain blending: inside one the blit would stand in for SDL's
    // triangles, whose texels differ from it even for pictures at their own size on whole
    // pixels; there pictures are laid from SDL's own samples of them.
    if (clipDepth > 0 || coverageOnly || blendMode != SDL_BLENDMODE_BLEND)
        return false;
    Uint32 format = pixels->format->format;
    if ((format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_ARGB8888) || pixels->w <= 0 || pixels->h <= 0
        || SDL_MUSTLOCK(pixels) || SDL_MUSTLOCK(surface) || pixels->pitch % 4 != 0)
        return false;

    // Corners bl, br, tr, tl on the picture (x, y) and in the texels (u, v).
    double x[4], y[4], u[4], v[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = vertices[i].position.x;
        y[i] = vertices[i].position.y;
        u[i] = double(vertices[i].tex_coord.x) * pixels->w;
        v[i] = double(vertices[i].tex_coord.y) * pixels->h;
        for (double value : { x[i], y[i], u[i], v[i] })
            if (!std::isfinite(value) || std::fabs(value) > FAR_OFF)
                return false;
    }
    // Only parallelograms on both sides: bl + tr == br + tl.
    if (!isNear(x[0] + x[2], x[1] + x[3]) || !isNear(y[0] + y[2], y[1] + y[3]) || !isNear(u[0] + u[2], u[1] + u[3])
        || !isNear(v[0] + v[2], v[1] + v[3]))
        return false;

    Color4B modulation(color.r, color.g, color.b, color.a);
    bool redLow = format == SDL_PIXELFORMAT_RGBA32;

    // The edge (1: bl->br, 3: bl->tl) running along the picture's x, and the one along its y,
    // when both lie on the axes: upright or turned a quarter.
    int along = 0;
    int across = 0;
    if (isNear(y[1], y[0]) && isNear(x[3], x[0])) {
        along = 1;
        across = 3;
    } else if (isNear(x[1], x[0]) && isNear(y[3], y[0])) {
        along = 3;
        across = 1;
    }
    // Either edge runs along one texel axis too: the picture's x follows u, or v.
    bool xFollowsU = along && isNear(v[along], v[0]) && isNear(u[across], u[0]);
    bool xFollowsV = along && isNear(u[along], u[0]) && isNear(v[across], v[0]);
    if (xFollowsU || xFollowsV) {
        // Left to right and top to bottom, with the texels at each end (mirrored when they fall).
        double x0 = x[0], x1 = x[along];
        double tx0 = xFollowsU ? u[0] : v[0], tx1 = xFollowsU ? u[along] : v[along];
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(tx0, tx1);
        }
        double y0 = y[0], y1 = y[across];
        double ty0 = xFollowsU ? v[0] : u[0], ty1 = xFollowsU ? v[across] : u[across];
        if (y1 < y0) {
            std::swap(y0, y1);
            std::swap(ty0, ty1);
        }
        // The cells SDL's triangles fill: corners cut down to whole pixels.
        auto left = static_cast<long long>(std::floor(x0 + SNAP));
        auto right = static_cast<long long>(std::floor(x1 + SNAP));
        auto top = static_cast<long long>(std::floor(y0 + SNAP));
        auto bottom = static_cast<long long>(std::floor(y1 + SNAP));
        int firstColumn = static_cast<int>(std::max<long long>(left, clipArea.x));
        int endColumn = static_cast<int>(std::min<long long>(right, clipArea.x + clipArea.w));
        int firstRow = static_cast<int>(std::max<long long>(top, clipArea.y));
        int endRow = static_cast<int>(std::min<long long>(bottom, clipArea.y + clipArea.h));
        if (firstColumn >= endColumn || firstRow >= endRow)
            return true;

        std::ptrdiff_t texelRow = pixels->pitch / 4;
        int columnTexels = xFollowsU ? pixels->w : pixels->h;
        int rowTexels = xFollowsU ? pixels->h : pixels->w;
        // Columns a texel apart keep only their first offset when they run along the texel rows.
        bool adjacent = mapCells(blitColumns, firstColumn, endColumn - firstColumn, left, right - left, tx0, tx1,
                            columnTexels, xFollowsU ? 1 : texelRow, xFollowsU)
            && xFollowsU;
        std::ptrdiff_t rowStride = xFollowsU ? texelRow : 1;
        bool rowsAdjacent
            = mapCells(blitRows, firstRow, endRow - firstRow, top, bottom - top, ty0, ty1, rowTexels, rowStride, true);

        // Steps of one texel need only their first offset kept.
        PendingBlit blit(pixels, redLow, modulation);
        blit.mapped = true;
        blit.adjacent = adjacent;
        blit.rowStep = rowsAdjacent ? rowStride : 0;
        blit.rowsAt = blitOffsets.size();
        blitOffsets.insert(blitOffsets.end(), blitRows.begin(), rowsAdjacent ? blitRows.begin() + 1 : blitRows.end());
        blit.columnsAt = blitOffsets.size();
        blitOffsets.insert(
            blitOffsets.end(), blitColumns.begin(), adjacent ? blitColumns.begin() + 1 : blitColumns.end());
        queueBlit(blit, firstRow, endRow, firstColumn, endColumn);
        return true;
    }

    // Turned or skewed: pixel centres mapped back through the quad.
    double ex1 = x[1] - x[0], ey1 = y[1] - y[0];
    double ex2 = x[3] - x[0], ey2 = y[3] - y[0];
    double det = ex1 * ey2 - ex2 * ey1;
    if (!(std::fabs(det) > 1e-9))
        return false;
    PendingBlit blit(pixels, redLow, modulation);
    blit.quad = AffineQuad { x[0], y[0], ey2 / det, -ex2 / det, -ey1 / det, ex1 / det, u[0], v[0], u[1] - u[0],
        u[3] - u[0], v[1] - v[0], v[3] - v[0] };
    double minX = std::min({ x[0], x[1], x[2], x[3] });
    double maxX = std::max({ x[0], x[1], x[2], x[3] });
    double minY = std::min({ y[0], y[1], y[2], y[3] });
    double maxY = std::max({ y[0], y[1], y[2], y[3] });
    double areaLeft = clipArea.x, areaRight = clipArea.x + clipArea.w;
    double areaTop = clipArea.y, areaBottom = clipArea.y + clipArea.h;
    int firstColumn = static_cast<int>(std::clamp(std::floor(minX), areaLeft, areaRight));
    int endColumn = static_cast<int>(std::clamp(std::ceil(maxX), areaLeft, areaRight));
    int firstRow = static_cast<int>(std::clamp(std::floor(minY), areaTop, areaBottom));
    int endRow = static_cast<int>(std::clamp(std::ceil(maxY), areaTop, areaBottom));
    if (firstColumn >= endColumn || firstRow >= endRow)
        return true;

    queueBlit(blit, firstRow, endRow, firstColumn, endColumn);
    return true;
}

bool SoftwareRenderer::Impl::fillRect(const SDL_Vertex vertices[4], SDL_Color color)
{
    if (!directPaths || probeWalk || boundsWalk || blendMode != SDL_BLENDMODE_BLEND)
        return false;
    if (coverageOnly)
        color = SDL_Color { 255, 255, 255, 255 };
    // Corners on whole pixels, each side along an axis.
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& at = vertices[i].position;
        const SDL_FPoint& next = vertices[(i + 1) % 4].position;
        if (!(std::fabs(at.x) <= FAR_OFF && std::fabs(at.y) <= FAR_OFF) || at.x != std::floor(at.x)
            || at.y != std::floor(at.y) || (at.x != next.x && at.y != next.y) || (at.x == next.x && at.y == next.y))
            return false;
    }
    // Corners facing each other across both diagonals: a true rectangle, not one folded back.
    const SDL_FPoint &a = vertices[0].position, &b = vertices[1].position;
    const SDL_FPoint &c = vertices[2].position, &d = vertices[3].position;
    if (a.x == c.x || a.y == c.y || b.x == d.x || b.y == d.y)
        return false;
    float left = std::min(vertices[0].position.x, vertices[2].position.x);
    float right = std::max(vertices[0].position.x, vertices[2].position.x);
    float top = std::min(vertices[0].position.y, vertices[2].position.y);
    float bottom = std::max(vertices[0].position.y, vertices[2].position.y);
    // SDL fills the rectangle itself when its diagonal runs from top-left to bottom-right; the
    // other diagonal goes through its triangles, whose blend divides by 256.
    bool fallingDiagonal = (vertices[0].position.x == left) == (vertices[0].position.y == top);
    if (color.a == 0)
        return true;
    int firstColumn = static_cast<int>(std::max<double>(left, clipArea.x));
    int endColumn = static_cast<int>(std::min<double>(right, clipArea.x + clipArea.w));
    int firstRow = static_cast<int>(std::max<double>(top, clipArea.y));
    int endRow = static_cast<int>(std::min<double>(bottom, clipArea.y + clipArea.h));
    if (firstColumn >= endColumn || firstRow >= endRow)
        return true;
    PendingBlit blit(nullptr, false, Color4B(color.r, color.g, color.b, color.a));
    blit.fill = true;
    blit.byShifts = !fallingDiagonal;
    queueBlit(blit, firstRow, endRow, firstColumn, endColumn);
    return true;
}

void SoftwareRenderer::Impl::queueBlit(
    const PendingBlit& blit, int firstRow, int endRow, int firstColumn, int endColumn)
{
    // What SDL has queued goes down first; what comes after it waits for layBlits().
    SDL_RenderFlush(renderer);
    // Room is kept below: the bands read the queue while it grows.
    PendingBlit& queued = pendingBlits.emplace_back(blit);
    queued.firstRow = firstRow;
    queued.endRow = endRow;
    queued.firstColumn = firstColumn;
    queued.endColumn = endColumn;
    pendingPixels += static_cast<long long>(endRow - firstRow) * (endColumn - firstColumn);
    if (bands.isStreaming()) {
        if (pendingPixels - offeredPixels >= OFFER_PIXELS) {
            bands.offer(pendingBlits.size());
            offeredPixels = pendingPixels;
        }
    } else if (pendingPixels >= FEW_PIXELS) {
        bandTexels.resize(
            std::max<std::size_t>(bandTexels.size(), static_cast<std::size_t>(BlitBands::getBandCount())));
        bands.begin(height, [this](int band, int first, int end, std::size_t from, std::size_t to) {
            layBand(band, first, end, from, to);
        });
        bands.offer(pendingBlits.size());
        offeredPixels = pendingPixels;
    }
    // Growing the queue would move it under the bands: what is queued goes down first. The
    // next blit adds at most a row and a column offset per picture row and column.
    std::size_t nextOffsets = static_cast<std::size_t>(width) + static_cast<std::size_t>(height) + 2;
    if (bands.isStreaming()
        && (pendingBlits.size() == pendingBlits.capacity()
            || blitOffsets.capacity() - blitOffsets.size() < nextOffsets)) {
        std::size_t blitRoom = pendingBlits.capacity() * 2;
        std::size_t offsetRoom = blitOffsets.capacity() * 2 + nextOffsets;
        layBlits();
        pendingBlits.reserve(blitRoom);
        blitOffsets.reserve(offsetRoom);
    }
}

void SoftwareRenderer::Impl::layBand(int band, int firstRow, int endRow, std::size_t from, std::size_t to)
{
    auto* picture = static_cast<uint32_t*>(surface->pixels);
    int pitchWords = surface->pitch / 4;
    std::vector<uint32_t>& gathered = bandTexels[static_cast<std::size_t>(band)];
    const PendingBlit* blits = pendingBlits.data();
    const std::ptrdiff_t* offsets = blitOffsets.data();
    for (std::size_t i = from; i < to; ++i) {
        const PendingBlit& blit = blits[i];
        if (blit.endRow <= firstRow || blit.firstRow >= endRow)
            continue;
        if (blit.fill)
            fillRows(blit, whiteRow.data(), picture, pitchWords, firstRow, endRow);
        else if (blit.mapped)
            blendCells(
                blit, offsets + blit.rowsAt, offsets + blit.columnsAt, gathered, picture, pitchWords, firstRow, endRow);
        else
            blendAffine(blit, gathered, picture, pitchWords, firstRow, endRow);
    }
}

void SoftwareRenderer::Impl::layBlits()
{
    if (pendingBlits.empty())
        return;
    if (bands.isStreaming())
        bands.finish(pendingBlits.size());
    else
        layBand(0, 0, height, 0, pendingBlits.size());
    pendingBlits.clear();
    blitOffsets.clear();
    pendingPixels = 0;
    offeredPixels = 0;
}

} // namespace engine::render
