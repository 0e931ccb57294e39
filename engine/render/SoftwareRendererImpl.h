#pragma once

// Private to engine/render: the SDL side of SoftwareRenderer, split by concern over
// SoftwareRenderer*.cpp.

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/render/BlitBands.h"
#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class ClippingNode;
class DrawNode;
class Label;
class LayerColor;
class ParticleSystem;
class ProgressTimer;
class Sprite;
class Texture2D;
} // namespace engine

namespace engine::render {

struct SoftwareRenderer::Impl {
    Impl(int width, int height);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // --- frame ---
    void beginFrame();
    void endFrame();
    // The scene, or a fade's shown scene under its cover.
    void drawWhole(Scene* scene);
    void drawTree(Node* node, const AffineTransform& parentWorld);
    // The node and its children, without the visibility and clipping checks.
    void drawContents(Node* node, const AffineTransform& world);
    void drawSelf(Node* node, const AffineTransform& world);

    // --- node kinds ---
    void drawSprite(Sprite* sprite, const AffineTransform& world);
    void drawProgressTimer(ProgressTimer* timer, const AffineTransform& world);
    void drawParticles(ParticleSystem* system, const AffineTransform& world);
    void drawLabel(Label* label, const AffineTransform& world);
    void drawLayerColor(LayerColor* layer, const AffineTransform& world);
    void drawDrawNode(DrawNode* node, const AffineTransform& world);
    void drawClipping(ClippingNode* clipper, const AffineTransform& world);
    // Through SDL's own target pictures, over the whole picture: the way without direct paths.
    void drawClippingThroughTargets(ClippingNode* clipper, const AffineTransform& world);
    // The pictures of the current nesting depth, made the first time it is reached; false (and a
    // log line) when SDL cannot make them.
    bool makeClipTargets();
    // The picture rectangle that the stencil's drawing (or the content's) can touch; empty when
    // it draws nothing.
    SDL_Rect drawnBounds(ClippingNode* clipper, const AffineTransform& world, bool stencil);
    // Makes `area` the part of the picture drawing may touch, for SDL and the blits alike.
    void setClipArea(const SDL_Rect& area);
    // A full-picture cover of one colour (the fade).
    void drawCover(const Color3B& color, uint8_t opacity);

    // --- geometry: node-space points through `world`, then y flipped onto the surface ---
    SDL_FPoint toSurface(const AffineTransform& world, const Vec2& point) const;
    // Corners bottom-left, bottom-right, top-right, top-left; uv in 0..1 (v down). `pixels`, the
    // texture's own picture (RGBA32 or ARGB8888), lets the quad go as a direct blit.
    void drawQuad(SDL_Texture* texture, const AffineTransform& world, const Vec2 corners[4], const SDL_FPoint uv[4],
        SDL_Color color, const SDL_Surface* pixels = nullptr);
    // Lays `pixels` onto the picture where the quad falls, when the quad is a parallelogram on
    // both sides and the picture itself is the target; false leaves it to the triangles.
    // Upright and quarter-turned quads map whole pixel cells to texels as SDL's rectangles do;
    // others take the texel under each pixel centre inside the quad.
    bool blitQuad(const SDL_Surface* pixels, const SDL_Vertex vertices[4], SDL_Color color);

    // A quad mapped onto texels at any angle: pixel centres back to fractions s along bl->br and
    // t along bl->tl, and those to texel coordinates.
    struct AffineQuad {
        double originX, originY; // bl on the picture
        double i00, i01, i10, i11; // picture offset from bl -> (s, t)
        double u0, v0; // texel coordinates at bl
        double us, ut, vs, vt; // their change along s and t
    };
    // A blit waiting to be laid: `pixels` through `color` on the rows [firstRow, endRow) and
    // columns [firstColumn, endColumn) of the picture.
    struct PendingBlit {
        PendingBlit(const SDL_Surface* pixels_, bool redLow_, Color4B color_)
            : pixels(pixels_)
            , redLow(redLow_)
            , color(color_)
        {
        }
        const SDL_Surface* pixels;
        bool redLow; // RGBA32 texels, else ARGB8888
        Color4B color;
        int firstRow = 0, endRow = 0, firstColumn = 0, endColumn = 0;
        // A fill of `color` alone: no texels; rounded as SDL's triangles round, or as its own fill.
        bool fill = false;
        bool byShifts = false;
        // Upright or quarter-turned: the texel offset of each row and column, in blitOffsets.
        bool mapped = false;
        bool adjacent = false; // columns one texel apart: only the first offset is kept
        std::ptrdiff_t rowStep = 0; // rows one texel apart: their step, and only the first is kept
        std::size_t rowsAt = 0, columnsAt = 0;
        // Otherwise.
        AffineQuad quad {};
    };
    // Queues `blit` for the picture rows [firstRow, endRow) and columns [firstColumn, endColumn).
    void queueBlit(const PendingBlit& blit, int firstRow, int endRow, int firstColumn, int endColumn);
    // Lays the queued blits onto the picture, in bands on several threads when they are many
    // (those bands have been laying them since they were queued). Anything that has SDL draw
    // onto the picture, or reads it, calls this first.
    void layBlits();
    // Lays the queued blits [from, to) on the picture rows [firstRow, endRow).
    void layBand(int band, int firstRow, int endRow, std::size_t from, std::size_t to);
    // An upright rectangle of one colour with corners on whole pixels, laid in order with the
    // blits; false leaves it to the triangles.
    bool fillRect(const SDL_Vertex vertices[4], SDL_Color color);
    // Untextured triangles, node-space points.
    void fillTriangles(const AffineTransform& world, const std::vector<Vec2>& points, const std::vector<int>& indices,
        SDL_Color color);
    // `pixels` (the texture's picture, when known) lets a probe see clear texels.
    void submit(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
        const SDL_Surface* pixels = nullptr);
    void submit(SDL_Texture* texture, SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
        const SDL_Surface* pixels = nullptr);

    // --- clipped quads by SDL's own samples (SoftwareRendererSamples.cpp) ---
    // Lays a textured quad inside a clip, or a shape of one opaque colour anywhere, from what
    // SDL's triangles drew of it the last time it stood at the very same place; false leaves it
    // to the triangles.
    bool drawSampled(SDL_Texture* texture, const SDL_Surface* pixels, const SDL_Vertex* vertices, int vertexCount,
        const int* indices, int indexCount);
    // SDL's drawing of the quad over `area` without blending: its texels as sampled and tinted,
    // 0 where it drew nothing; null when it cannot be had.
    SDL_Surface* sampleQuad(SDL_Texture* texture, const SDL_Surface* pixels, const SDL_Vertex* vertices,
        int vertexCount, const int* indices, int indexCount, const SDL_Rect& area);
    // Forgets the samples of `texture`, or with null those not used for `unusedFor` frames.
    void dropSamples(SDL_Texture* texture, uint64_t unusedFor);

    // --- probe (SoftwareRendererProbe.cpp): a walk that draws nothing ---
    struct ProbeWalk {
        const Node* target = nullptr;
        // The target and its ancestors: what they take covers nothing of the target.
        std::vector<const Node*> targetLine;
        Vec2 at;
        SDL_FPoint point {};
        SoftwareRenderer::Probe result;
        bool insideTarget = false;
        // Set while a clipping node's stencil is looked at, and whether it covers the point.
        bool inStencil = false;
        bool stencilHit = false;
        uint8_t stencilLimit = 0;
        // The innermost clipping node that cuts the point away, while its content is walked.
        const Node* cutBy = nullptr;
        // The node whose own picture is being submitted.
        const Node* drawing = nullptr;
    };
    // Set for the length of a probe.
    ProbeWalk* probeWalk = nullptr;
    // Set while a stencil is walked for its bounds: what it would draw only widens them.
    struct BoundsWalk {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool any = false;
    };
    BoundsWalk* boundsWalk = nullptr;
    void probeClipping(ClippingNode* clipper, const AffineTransform& world);
    // Looks at triangles that would be drawn now.
    void probeTriangles(const SDL_Vertex* vertices, const int* indices, int indexCount, const SDL_Surface* pixels);

    // --- caches ---
    SDL_Texture* textureFor(Texture2D* texture);
    // The label's text as a picture of its content size; null when it shows nothing. `pixels`
    // gets the picture's own pixels.
    SDL_Texture* labelPicture(Label* label, const SDL_Surface** pixels);

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width;
    int height;
    uint64_t frame = 0;
    // Clears, colour layers, rectangles and clipping drawn straight onto the picture; off, SDL
    // draws them as it did before these paths, which tests compare them with byte for byte.
    bool directPaths = true;
    // The part of the picture drawing may touch: all of it, or a clipping node's stencil bounds.
    SDL_Rect clipArea {};

    struct TextureEntry {
        WeakRef<Texture2D> owner;
        SDL_Texture* texture = nullptr;
    };
    std::unordered_map<const Texture2D*, TextureEntry> textures;

    struct LabelEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, LabelEntry> labels;

    // Off-screen pictures for clipping, one pair per nesting depth.
    struct ClipTargets {
        SDL_Texture* content = nullptr;
        SDL_Texture* stencil = nullptr;
    };
    std::vector<ClipTargets> clipTargets;
    int clipDepth = 0;
    // The direct clipping's pictures of the clipped area per nesting depth, kept across frames:
    // what lay under it, and the content drawn over clear pixels, then cut by the stencil.
    std::vector<std::vector<uint32_t>> clipUnder;
    std::vector<std::vector<uint32_t>> clipContent;
    // Opaque white texels a fill blends through, a picture row long.
    std::vector<uint32_t> whiteRow;
    // While a stencil with alpha threshold 1 draws: shapes count, not their pixels.
    bool coverageOnly = false;
    // Additive blending for the particle systems that ask for it.
    SDL_BlendMode blendMode = SDL_BLENDMODE_BLEND;
    // Texel word offsets of each picture column and row an upright or quarter-turned blit
    // covers, kept between blits.
    std::vector<std::ptrdiff_t> blitColumns;
    std::vector<std::ptrdiff_t> blitRows;
    // Blits not yet laid, their row and column offsets, and how many pixels they cover (and
    // covered when the bands were last handed them).
    std::vector<PendingBlit> pendingBlits;
    std::vector<std::ptrdiff_t> blitOffsets;
    long long pendingPixels = 0;
    long long offeredPixels = 0;
    BlitBands bands;
    // Samples of clipped quads, keyed by texture, vertices and indices; the keys seen once
    // without samples, with the frame they were seen in.
    struct SampleEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* samples = nullptr;
        int left = 0, top = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, SampleEntry> samples;
    std::unordered_map<std::string, uint64_t> seenQuads;
    std::size_t sampleBytes = 0;
    SDL_Surface* sampleSurface = nullptr;
    SDL_Renderer* sampleRenderer = nullptr;
    bool sampleFailed = false;
    // One row of texels gathered for a scaled, mirrored or turned blit, per band.
    std::vector<std::vector<uint32_t>> bandTexels;
};

// Node colour and opacity as the vertex colour.
SDL_Color displayedColor(const Node* node);

} // namespace engine::render
