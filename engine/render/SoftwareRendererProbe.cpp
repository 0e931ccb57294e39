// Probes: the scene walked as it would be drawn, but each triangle is only asked whether it
// would show a pixel at one point. Tests and scripts use it to refuse a press a player could
// not make.

#include "engine/input/EventDispatcher.h"
#include "engine/render/SoftwareRendererImpl.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

// Shapes and particles are decoration: a player presses through them.
bool countsAsCover(const Node* node)
{
    return dynamic_cast<const Sprite*>(node) || dynamic_cast<const Label*>(node)
        || dynamic_cast<const LayerColor*>(node) || dynamic_cast<const ProgressTimer*>(node);
}

// A picture or a text in front of the target stops a touch only when it, or a node it belongs to
// apart from the target's own ancestors, takes the touch: a widget that would claim it there,
// or a node with a listener (a popup's swallowing layer). A name label over its row's button
// is pressed through, as a finger presses through it. An ancestor drawn over the target (the
// target behind it at a negative z) is heard before it, so it counts by itself.
bool takesTouches(const Node* drawn, const std::vector<const Node*>& targetLine, const Vec2& at)
{
    for (const Node* node = drawn; node; node = node->getParent()) {
        const bool shared = std::find(targetLine.begin(), targetLine.end(), node) != targetLine.end();
        if (shared && node != drawn)
            return false;
        if (const auto* widget = dynamic_cast<const ui::Widget*>(node)) {
            if (widget->isEnabled() && widget->isTouchEnabled() && widget->hitTest(at))
                return true;
        } else if (node->getEventDispatcher()->hasEnabledListener(node)) {
            return true;
        }
        if (shared)
            return false;
    }
    return false;
}

uint8_t texelAlpha(const SDL_Surface* pixels, float u, float v)
{
    if (!pixels || !pixels->pixels || pixels->format->BytesPerPixel != 4 || pixels->w <= 0 || pixels->h <= 0)
        return 255;
    int x = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(pixels->w))), 0, pixels->w - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(pixels->h))), 0, pixels->h - 1);
    const auto* row = static_cast<const uint8_t*>(pixels->pixels) + static_cast<std::ptrdiff_t>(y) * pixels->pitch;
    uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(word, pixels->format, &r, &g, &b, &a);
    return a;
}

// Whether p lies in the triangle, with its barycentric weights.
bool weightsAt(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, SDL_FPoint p, float w[3])
{
    const SDL_FPoint &pa = a.position, &pb = b.position, &pc = c.position;
    float d = (pb.y - pc.y) * (pa.x - pc.x) + (pc.x - pb.x) * (pa.y - pc.y);
    if (std::fabs(d) < 1e-6f)
        return false;
    w[0] = ((pb.y - pc.y) * (p.x - pc.x) + (pc.x - pb.x) * (p.y - pc.y)) / d;
    w[1] = ((pc.y - pa.y) * (p.x - pc.x) + (pa.x - pc.x) * (p.y - pc.y)) / d;
    w[2] = 1 - w[0] - w[1];
    constexpr float EDGE = -1e-4f;
    return w[0] >= EDGE && w[1] >= EDGE && w[2] >= EDGE;
}

} // namespace

void SoftwareRenderer::Impl::probeTriangles(
    const SDL_Vertex* vertices, const int* indices, int indexCount, const SDL_Surface* pixels)
{
    ProbeWalk& walk = *probeWalk;
    if (!walk.inStencil && (!walk.result.drawn || walk.insideTarget || walk.cutBy || !countsAsCover(walk.drawing)))
        return;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const SDL_Vertex& a = vertices[indices[i]];
        const SDL_Vertex& b = vertices[indices[i + 1]];
        const SDL_Vertex& c = vertices[indices[i + 2]];
        float w[3];
        if (!weightsAt(a, b, c, walk.point, w))
            continue;
        float shade = w[0] * a.color.a + w[1] * b.color.a + w[2] * c.color.a;
        float u = w[0] * a.tex_coord.x + w[1] * b.tex_coord.x + w[2] * c.tex_coord.x;
        float v = w[0] * a.tex_coord.y + w[1] * b.tex_coord.y + w[2] * c.tex_coord.y;
        auto alpha = static_cast<int>(std::lround(shade * texelAlpha(pixels, u, v) / 255.f));
        if (walk.inStencil) {
            if (coverageOnly || alpha > walk.stencilLimit)
                walk.stencilHit = true;
        } else if (alpha > 0 && takesTouches(walk.drawing, walk.targetLine, walk.at)) {
            walk.result.cover = walk.drawing;
        }
        return;
    }
}

void SoftwareRenderer::Impl::probeClipping(ClippingNode* clipper, const AffineTransform& world)
{
    ProbeWalk& walk = *probeWalk;
    // The stencil lets the point through as drawClipping judges its pixels.
    const ProbeWalk outer = walk;
    bool outerCoverage = coverageOnly;
    float threshold = std::clamp(clipper->getAlphaThreshold(), 0.f, 1.f);
    coverageOnly = threshold >= 1;
    walk.inStencil = true;
    walk.stencilHit = false;
    walk.stencilLimit = threshold >= 1 ? 0 : static_cast<uint8_t>(std::lround(threshold * 255.f));
    drawTree(clipper->getStencil(), world);
    bool inside = walk.stencilHit;
    coverageOnly = outerCoverage;
    walk.inStencil = outer.inStencil;
    walk.stencilHit = outer.stencilHit;
    walk.stencilLimit = outer.stencilLimit;

    if (inside == clipper->isInverted() && !walk.cutBy)
        walk.cutBy = clipper;
    drawContents(clipper, world);
    walk.cutBy = outer.cutBy;
}

SoftwareRenderer::Probe SoftwareRenderer::probe(Scene* scene, const Node* target, const Vec2& at)
{
    Impl::ProbeWalk walk;
    if (!isValid())
        return walk.result;
    walk.target = target;
    for (const Node* node = target; node; node = node->getParent())
        walk.targetLine.push_back(node);
    walk.at = at;
    walk.point = SDL_FPoint { at.x, static_cast<float>(mHeight) - at.y };
    mImpl->probeWalk = &walk;
    mImpl->drawWhole(scene);
    mImpl->probeWalk = nullptr;
    return walk.result;
}

} // namespace engine::render
