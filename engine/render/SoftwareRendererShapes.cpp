// Flat colour: colour layers and DrawNode shapes.

#include "engine/render/SoftwareRendererImpl.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

// Each segment spans 15 degrees. The middle of a side lies about 0.9% of the radius inside the
// true circle, so a radius of 100 is off by less than one unit.
constexpr int CIRCLE_SEGMENTS = 24;

SDL_Color shapeColor(const Color4F& color, uint8_t opacity)
{
    // Clamped before the cast, for a value of 1.5 would otherwise become 383 and wrap round to
    // 127.
    auto byte = [](float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f)); };
    // Only alpha takes the opacity; the colour is not premultiplied. An alpha of 0.5 gives 128,
    // and with an opacity of 128 that becomes 128 * 128 / 255 = 64.
    return SDL_Color { byte(color.r), byte(color.g), byte(color.b),
        static_cast<uint8_t>(byte(color.a) * opacity / 255) };
}

// A fan over points[first..]: convex shapes only, as DrawNode's are.
void appendFan(std::vector<Vec2>& points, std::vector<int>& indices, const std::vector<Vec2>& corners)
{
    // Indices count from the points already there, so several fans can share one list: a second
    // quad after four points adds 4, 5, 6 and 4, 6, 7.
    int base = static_cast<int>(points.size());
    points.insert(points.end(), corners.begin(), corners.end());
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i)
        indices.insert(indices.end(), { base, base + i, base + i + 1 });
}

std::vector<Vec2> circle(const Vec2& centre, float radius)
{
    std::vector<Vec2> corners;
    corners.reserve(CIRCLE_SEGMENTS);
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / CIRCLE_SEGMENTS;
        corners.push_back(centre + Vec2(std::cos(angle), std::sin(angle)) * radius);
    }
    return corners;
}

// A band of half-width `half` around from..to, reaching `extend` past both ends.
std::vector<Vec2> band(const Vec2& from, const Vec2& to, float half, float extend)
{
    Vec2 along = to - from;
    float length = along.length();
    // Two equal points have no direction, and dividing by their length would give NaN corners.
    // Callers check for the empty result.
    if (length <= 0)
        return {};
    along = along / length;
    Vec2 normal(-along.y, along.x);
    Vec2 a = from - along * extend;
    Vec2 b = to + along * extend;
    // The corners run round the rectangle, as appendFan needs. From (0, 0) to (10, 0) with half 1
    // and extend 1 they are (-1, -1), (11, -1), (11, 1) and (-1, 1).
    return { a - normal * half, b - normal * half, b + normal * half, a + normal * half };
}

} // namespace

void SoftwareRenderer::Impl::drawLayerColor(LayerColor* layer, const AffineTransform& world)
{
    const Size& size = layer->getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    std::vector<Vec2> points = { { 0, 0 }, { size.width, 0 }, { size.width, size.height }, { 0, size.height } };
    static const std::vector<int> indices = { 0, 1, 2, 0, 2, 3 };
    fillTriangles(world, points, indices, displayedColor(layer));
}

void SoftwareRenderer::Impl::drawDrawNode(DrawNode* node, const AffineTransform& world)
{
    uint8_t opacity = node->getDisplayedOpacity();
    for (const auto& shape : node->getShapes()) {
        std::vector<Vec2> points;
        std::vector<int> indices;
        switch (shape.type) {
        case DrawNode::ShapeType::POLYGON:
            // This break leaves only the switch, so a shape with too few points is skipped and the
            // next one is still drawn.
            if (shape.points.size() < 3)
                break;
            appendFan(points, indices, shape.points);
            fillTriangles(world, points, indices, shapeColor(shape.fill, opacity));
            if (shape.borderWidth > 0) {
                points.clear();
                indices.clear();
                for (std::size_t i = 0; i < shape.points.size(); ++i) {
                    const Vec2& from = shape.points[i];
                    // The modulo joins the last point to the first and closes the border.
                    const Vec2& to = shape.points[(i + 1) % shape.points.size()];
                    // borderWidth is used as the half-width, so a value of 2 draws a band 4 wide
                    // centred on the edge. Reaching past both ends by the same amount fills the
                    // notches where edges meet.
                    auto edge = band(from, to, shape.borderWidth, shape.borderWidth);
                    if (!edge.empty())
                        appendFan(points, indices, edge);
                }
                fillTriangles(world, points, indices, shapeColor(shape.border, opacity));
            }
            break;
        case DrawNode::ShapeType::DOT:
            if (shape.points.empty() || shape.radius <= 0)
                break;
            appendFan(points, indices, circle(shape.points[0], shape.radius));
            fillTriangles(world, points, indices, shapeColor(shape.fill, opacity));
            break;
        case DrawNode::ShapeType::SEGMENT: {
            if (shape.points.size() < 2)
                break;
            // A radius of 0 still gives a line one unit wide.
            float half = std::max(shape.radius, 0.5f);
            auto body = band(shape.points[0], shape.points[1], half, 0);
            if (!body.empty())
                appendFan(points, indices, body);
            // The round ends use the widened half so that they match the body. When both points
            // are equal the body is empty and these circles alone make a dot.
            if (shape.radius > 0) {
                appendFan(points, indices, circle(shape.points[0], half));
                appendFan(points, indices, circle(shape.points[1], half));
            }
            fillTriangles(world, points, indices, shapeColor(shape.fill, opacity));
            break;
        }
        }
    }
}

void SoftwareRenderer::Impl::dropCoveredBlits()
{
    // An opaque fill sets every pixel of its rectangle whatever lay there (a cover over a board,
    // a screen's backdrop): what was queued wholly inside it before it is work for nothing.
    auto covers = [](const PendingBlit& fill, const PendingBlit& blit) {
        // The end rows and columns are exclusive, and a blit of exactly the same rectangle counts
        // as covered.
        return fill.firstRow <= blit.firstRow && blit.endRow <= fill.endRow && fill.firstColumn <= blit.firstColumn
            && blit.endColumn <= fill.endColumn;
    };
    // last ends one past the final opaque fill. Nothing from that fill onwards can be covered, and
    // below 2 there is no blit in front of a fill to drop.
    std::size_t last = pendingBlits.size();
    while (last > 0 && !(pendingBlits[last - 1].fill && pendingBlits[last - 1].color.a == 255))
        --last;
    if (last < 2)
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pendingBlits.size(); ++i) {
        bool covered = false;
        // Only later fills count, since an earlier one lies beneath. A fill that is itself dropped
        // may still cover others, because whatever hides it covers them too.
        for (std::size_t j = i + 1; j < last && !covered; ++j) {
            const PendingBlit& later = pendingBlits[j];
            covered = later.fill && later.color.a == 255 && covers(later, pendingBlits[i]);
        }
        if (covered) {
            // Keeps the running total in step with the queue: dropping a blit of 30 rows by 40
            // columns takes off 1200.
            pendingPixels -= static_cast<long long>(pendingBlits[i].endRow - pendingBlits[i].firstRow)
                * (pendingBlits[i].endColumn - pendingBlits[i].firstColumn);
            continue;
        }
        // The row and column offsets stay where they are: blits keep their indices into them.
        pendingBlits[kept++] = pendingBlits[i];
    }
    pendingBlits.erase(pendingBlits.begin() + static_cast<std::ptrdiff_t>(kept), pendingBlits.end());
}

} // namespace engine::render
