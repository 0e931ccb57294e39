// Upright pictures without SDL's triangles: the common sprite and label, scaled or mirrored but
// not turned, laid straight onto the picture. The blend is the one SDL's triangles use, so a blit
// and a triangle of the same picture look alike; SDL's own unmodulated blit rounds differently.

#include "engine/render/SoftwareRendererImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine::render {
namespace {

// Quads reaching further than this off the picture are left to SDL.
constexpr double FAR_OFF = 1e7;

// RGBA32 words keep red in the low byte, ARGB8888 words in the third; alpha is on top in both.
template <bool RED_LOW, bool TINT>
void blendRows(const SDL_Surface* from, const int* columns, int columnCount, const std::pair<int, int>& rows,
    const std::vector<int>& texelRows, uint32_t* to, int toPitchWords, int firstColumn, SDL_Color color)
{
    const uint32_t alphaMod = color.a;
    for (int row = rows.first; row < rows.second; ++row) {
        auto* source = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(from->pixels) + static_cast<std::ptrdiff_t>(texelRows[row - rows.first]) * from->pitch);
        uint32_t* target = to + static_cast<std::ptrdiff_t>(row) * toPitchWords + firstColumn;
        for (int k = 0; k < columnCount; ++k) {
            uint32_t s = source[columns[k]];
            uint32_t sa = s >> 24;
            if (alphaMod != 255)
                sa = sa * alphaMod / 255;
            if (sa == 0)
                continue;
            uint32_t sr = RED_LOW ? (s & 0xff) : ((s >> 16) & 0xff);
            uint32_t sg = (s >> 8) & 0xff;
            uint32_t sb = RED_LOW ? ((s >> 16) & 0xff) : (s & 0xff);
            if (TINT) {
                sr = sr * color.r / 255;
                sg = sg * color.g / 255;
                sb = sb * color.b / 255;
            }
            if (sa == 255) {
                target[k] = 0xff000000u | (sr << 16) | (sg << 8) | sb;
                continue;
            }
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
            uint32_t d = target[k];
            uint32_t keep = 255 - sa;
            uint32_t dr = sr + keep * ((d >> 16) & 0xff) / 255;
            uint32_t dg = sg + keep * ((d >> 8) & 0xff) / 255;
            uint32_t db = sb + keep * (d & 0xff) / 255;
            uint32_t da = sa + keep * (d >> 24) / 255;
            target[k] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
}

// Texel index for each of `count` picture cells starting at `first`, of a span of `cells` cells
// from `origin` whose texture runs from t0 to t1 (texels): sampled at the cell centres.
void mapCells(std::vector<int>& out, long long first, int count, long long origin, long long cells, double t0,
    double t1, int texels)
{
    out.resize(static_cast<std::size_t>(count));
    double step = (t1 - t0) / static_cast<double>(cells);
    for (int i = 0; i < count; ++i) {
        double t = t0 + step * (static_cast<double>(first + i - origin) + 0.5);
        out[static_cast<std::size_t>(i)] = std::clamp(static_cast<int>(std::floor(t)), 0, texels - 1);
    }
}

} // namespace

bool SoftwareRenderer::Impl::blitQuad(const SDL_Surface* pixels, const SDL_Vertex vertices[4], SDL_Color color)
{
    // Only onto the picture itself (clipping draws into SDL's targets) and with plain blending.
    if (clipDepth > 0 || coverageOnly || blendMode != SDL_BLENDMODE_BLEND)
        return false;
    Uint32 format = pixels->format->format;
    if ((format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_ARGB8888) || pixels->w <= 0 || pixels->h <= 0
        || SDL_MUSTLOCK(pixels) || SDL_MUSTLOCK(surface))
        return false;
    // bl->br runs along x and bl->tl along y, on the picture and in the texture alike: a quarter
    // turn on either side is left to the triangles.
    const SDL_FPoint& bl = vertices[0].position;
    const SDL_FPoint& br = vertices[1].position;
    const SDL_FPoint& tr = vertices[2].position;
    const SDL_FPoint& tl = vertices[3].position;
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x)
        return false;
    const SDL_FPoint& uvBl = vertices[0].tex_coord;
    const SDL_FPoint& uvBr = vertices[1].tex_coord;
    const SDL_FPoint& uvTr = vertices[2].tex_coord;
    const SDL_FPoint& uvTl = vertices[3].tex_coord;
    if (uvBl.y != uvBr.y || uvTl.y != uvTr.y || uvBl.x != uvTl.x || uvBr.x != uvTr.x)
        return false;

    // Left to right and top to bottom, with the texels at each end (mirrored when they fall).
    double x0 = bl.x, x1 = br.x, u0 = double(uvBl.x) * pixels->w, u1 = double(uvBr.x) * pixels->w;
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(u0, u1);
    }
    double y0 = tl.y, y1 = bl.y, v0 = double(uvTl.y) * pixels->h, v1 = double(uvBl.y) * pixels->h;
    if (y1 < y0) {
        std::swap(y0, y1);
        std::swap(v0, v1);
    }
    for (double value : { x0, x1, y0, y1, u0, u1, v0, v1 })
        if (!std::isfinite(value) || std::fabs(value) > FAR_OFF)
            return false;

    // The cells SDL's triangles fill: corners cut down to whole pixels.
    auto left = static_cast<long long>(std::floor(x0));
    auto right = static_cast<long long>(std::floor(x1));
    auto top = static_cast<long long>(std::floor(y0));
    auto bottom = static_cast<long long>(std::floor(y1));
    int firstColumn = static_cast<int>(std::max<long long>(left, 0));
    int endColumn = static_cast<int>(std::min<long long>(right, width));
    int firstRow = static_cast<int>(std::max<long long>(top, 0));
    int endRow = static_cast<int>(std::min<long long>(bottom, height));
    if (firstColumn >= endColumn || firstRow >= endRow)
        return true;

    mapCells(blitColumns, firstColumn, endColumn - firstColumn, left, right - left, u0, u1, pixels->w);
    mapCells(blitRows, firstRow, endRow - firstRow, top, bottom - top, v0, v1, pixels->h);

    // What SDL has queued goes down first.
    SDL_RenderFlush(renderer);
    auto* to = static_cast<uint32_t*>(surface->pixels);
    int toPitchWords = surface->pitch / 4;
    int count = endColumn - firstColumn;
    std::pair<int, int> rows(firstRow, endRow);
    bool tint = color.r != 255 || color.g != 255 || color.b != 255;
    bool redLow = format == SDL_PIXELFORMAT_RGBA32;
    const int* columns = blitColumns.data();
    if (redLow && tint)
        blendRows<true, true>(pixels, columns, count, rows, blitRows, to, toPitchWords, firstColumn, color);
    else if (redLow)
        blendRows<true, false>(pixels, columns, count, rows, blitRows, to, toPitchWords, firstColumn, color);
    else if (tint)
        blendRows<false, true>(pixels, columns, count, rows, blitRows, to, toPitchWords, firstColumn, color);
    else
        blendRows<false, false>(pixels, columns, count, rows, blitRows, to, toPitchWords, firstColumn, color);
    return true;
}

} // namespace engine::render
