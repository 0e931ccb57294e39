// Pictures: sprites, progress bars and particles.

#include "engine/render/SoftwareRendererImpl.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.f;

// A sprite's picture as a quad in its node space: corners bottom-left, bottom-right,
// top-right, top-left, with their texture coordinates (0..1, v down).
struct SpriteQuad {
    Vec2 corners[4];
    SDL_FPoint uv[4];
};

// Corners and texture pixels are both listed by displayed corner, so index i of one always belongs
// to index i of the other. Callers reject empty rects before coming here.
SpriteQuad spriteQuad(const Sprite* sprite)
{
    const Rect& rect = sprite->getTextureRect();
    float w = rect.size.width;
    float h = rect.size.height;
    // A trimmed frame sits centred in the untrimmed content, moved by the frame's offset.
    const Size& content = sprite->getContentSize();
    // Example: content 100 x 80 with a trimmed frame of 60 x 40 and an offset of (5, 0) puts the
    // bottom-left corner at (20 + 5, 20 + 0) = (25, 20).
    Vec2 offset = Vec2((content.width - w) / 2, (content.height - h) / 2) + sprite->getOffsetPosition();
    SpriteQuad quad;
    quad.corners[0] = Vec2(offset.x, offset.y);
    quad.corners[1] = Vec2(offset.x + w, offset.y);
    quad.corners[2] = Vec2(offset.x + w, offset.y + h);
    quad.corners[3] = Vec2(offset.x, offset.y + h);

    float texW = 1;
    float texH = 1;
    // The divisors stay at 1 without a texture, and a texture reporting size 0 counts as 1, so the
    // division below never meets a zero.
    if (Texture2D* texture = sprite->getTexture()) {
        texW = static_cast<float>(std::max(texture->getWidth(), 1));
        texH = static_cast<float>(std::max(texture->getHeight(), 1));
    }
    float x = rect.origin.x;
    float y = rect.origin.y;
    // Texture pixels of the shown picture's corners (bl, br, tr, tl).
    Vec2 px[4];
    // The rect keeps its upright size, hence w and h trade places. A rect at (10, 20), 30 wide and
    // 50 high, covers x 10..60 and y 20..50 in the atlas, and the sprite's bottom-left is that
    // region's top-left, (10, 20).
    if (sprite->isTextureRectRotated()) {
        // Kept turned a quarter clockwise in the atlas: the region is h wide and w high.
        px[0] = Vec2(x, y);
        px[1] = Vec2(x, y + w);
        px[2] = Vec2(x + h, y + w);
        px[3] = Vec2(x + h, y);
    } else {
        px[0] = Vec2(x, y + h);
        px[1] = Vec2(x + w, y + h);
        px[2] = Vec2(x + w, y);
        px[3] = Vec2(x, y);
    }
    // Flips exchange texture pixels and leave the corners alone, so the quad keeps its place. They
    // come after the rotation branch, where px is in displayed order for both layouts.
    if (sprite->isFlippedX()) {
        std::swap(px[0], px[1]);
        std::swap(px[2], px[3]);
    }
    if (sprite->isFlippedY()) {
        std::swap(px[0], px[3]);
        std::swap(px[1], px[2]);
    }
    for (int i = 0; i < 4; ++i)
        quad.uv[i] = SDL_FPoint { px[i].x / texW, px[i].y / texH };
    return quad;
}

// The point at fractions (u, v) of the quad (0,0 bottom-left), with its texture coordinate.
void lerpQuad(const SpriteQuad& quad, float u, float v, Vec2& point, SDL_FPoint& uv)
{
    // Three corners are enough because the quad and its texture region are parallelograms, even
    // when rotated or flipped; the top-right one follows from the others.
    auto mix = [u, v](float bl, float br, float tl) { return bl + (br - bl) * u + (tl - bl) * v; };
    point = Vec2(mix(quad.corners[0].x, quad.corners[1].x, quad.corners[3].x),
        mix(quad.corners[0].y, quad.corners[1].y, quad.corners[3].y));
    uv = SDL_FPoint { mix(quad.uv[0].x, quad.uv[1].x, quad.uv[3].x), mix(quad.uv[0].y, quad.uv[1].y, quad.uv[3].y) };
}

// Channels multiply as ints and round down: 255 leaves a channel unchanged, while 128 by 128 gives
// 16384 / 255 = 64.
SDL_Color modulate(SDL_Color a, const Color3B& color, uint8_t opacity)
{
    return SDL_Color { static_cast<uint8_t>(a.r * color.r / 255), static_cast<uint8_t>(a.g * color.g / 255),
        static_cast<uint8_t>(a.b * color.b / 255), static_cast<uint8_t>(a.a * opacity / 255) };
}

const SDL_Surface* pixelsOf(Texture2D* texture)
{
    return texture ? static_cast<const SDL_Surface*>(texture->getSurface()) : nullptr;
}

// Clamping comes first because a value outside 0..1 would not fit the byte. 0.5 becomes 127.5 and
// rounds to 128.
uint8_t unitToByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f));
}

} // namespace

void SoftwareRenderer::Impl::drawSprite(Sprite* sprite, const AffineTransform& world)
{
    const Rect& rect = sprite->getTextureRect();
    if (rect.size.width <= 0 || rect.size.height <= 0)
        return;
    SpriteQuad quad = spriteQuad(sprite);
    // A sprite without a picture but with a rect is a plain coloured box.
    SDL_Texture* texture = sprite->getTexture() ? textureFor(sprite->getTexture()) : nullptr;
    // A null here has two meanings: no picture at all draws the coloured box, but a picture that
    // yields no SDL texture draws nothing.
    if (sprite->getTexture() && !texture)
        return;
    drawQuad(texture, world, quad.corners, quad.uv, displayedColor(sprite), pixelsOf(sprite->getTexture()));
}

void SoftwareRenderer::Impl::drawProgressTimer(ProgressTimer* timer, const AffineTransform& world)
{
    Sprite* sprite = timer->getSprite();
    if (!sprite || sprite->getTextureRect().size.width <= 0 || sprite->getTextureRect().size.height <= 0)
        return;
    SDL_Texture* texture = sprite->getTexture() ? textureFor(sprite->getTexture()) : nullptr;
    if (sprite->getTexture() && !texture)
        return;
    // The percentage becomes a share of 0..1. Zero leaves early, so the radial branch below always
    // has a sweep above 0.
    float alpha = std::clamp(timer->getPercentage(), 0.f, 100.f) / 100.f;
    if (alpha <= 0)
        return;
    SpriteQuad quad = spriteQuad(sprite);
    // The timer's sprite is drawn through the timer, so its own colour and opacity are multiplied
    // into the timer's displayed ones.
    SDL_Color color = modulate(displayedColor(timer), sprite->getColor(), sprite->getOpacity());
    Vec2 mid(std::clamp(timer->getMidpoint().x, 0.f, 1.f), std::clamp(timer->getMidpoint().y, 0.f, 1.f));

    if (timer->getType() == ProgressTimer::Type::BAR) {
        // Along each axis the shown share grows with the rate, spreading from the midpoint.
        Vec2 rate(std::clamp(timer->getBarChangeRate().x, 0.f, 1.f), std::clamp(timer->getBarChangeRate().y, 0.f, 1.f));
        // A rate of 0 keeps the axis full and a rate of 1 makes it follow alpha. At 25% with rate
        // (1, 0), shareX is 0.25 and shareY is 1; a midpoint x of 0 shows the left quarter, 0.5
        // shows 0.375 to 0.625.
        float shareX = (1 - rate.x) + rate.x * alpha;
        float shareY = (1 - rate.y) + rate.y * alpha;
        float minX = mid.x * (1 - shareX);
        float minY = mid.y * (1 - shareY);
        const float fractions[4][2]
            = { { minX, minY }, { minX + shareX, minY }, { minX + shareX, minY + shareY }, { minX, minY + shareY } };
        SpriteQuad part;
        for (int i = 0; i < 4; ++i)
            lerpQuad(quad, fractions[i][0], fractions[i][1], part.corners[i], part.uv[i]);
        drawQuad(texture, world, part.corners, part.uv, color, pixelsOf(sprite->getTexture()));
        return;
    }

    // Radial: a fan around the midpoint, from twelve o'clock clockwise (reversed: the other way).
    float sweep = alpha * 360.f;
    // Mirroring x alone reverses the turn, so the angles below keep growing from 0 in both
    // directions.
    float side = timer->isReverseDirection() ? -1.f : 1.f;
    auto direction = [side](float degrees) {
        float radians = degrees * DEGREES_TO_RADIANS;
        return Vec2(side * std::sin(radians), std::cos(radians));
    };
    // Where a ray from the midpoint leaves the unit square.
    auto exitPoint = [&mid](const Vec2& d) {
        // The nearest side the ray heads for decides the reach. An axis the ray hardly moves along
        // is skipped, which avoids dividing by about zero. From the centre at 45 degrees both axes
        // give 0.707, hence the corner (1, 1).
        float reach = 1e9f;
        if (d.x > 1e-6f)
            reach = std::min(reach, (1 - mid.x) / d.x);
        else if (d.x < -1e-6f)
            reach = std::min(reach, -mid.x / d.x);
        if (d.y > 1e-6f)
            reach = std::min(reach, (1 - mid.y) / d.y);
        else if (d.y < -1e-6f)
            reach = std::min(reach, -mid.y / d.y);
        return mid + d * reach;
    };
    // The outline bends at the square's corners, so each corner inside the sweep needs its own
    // ray. With a central midpoint and 25%, the angles are 0, 45 and 90, which gives two triangles
    // covering the top-right quarter.
    std::vector<float> angles = { 0.f, sweep };
    const Vec2 squareCorners[4] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (const Vec2& corner : squareCorners) {
        Vec2 d = corner - mid;
        // A corner lying on the midpoint has no direction and adds no ray.
        if (d.length() <= 0)
            continue;
        // Measured the same way as direction(), with atan2's negative half moved up to 180..360.
        // The strict comparison below leaves out corners that fall on the first or last ray, which
        // are already listed.
        float degrees = std::atan2(side * d.x, d.y) / DEGREES_TO_RADIANS;
        if (degrees < 0)
            degrees += 360.f;
        if (degrees > 0 && degrees < sweep)
            angles.push_back(degrees);
    }
    // The corners were visited in square order (225, 135, 45, 315 degrees for a central midpoint),
    // while the fan needs neighbouring rays next to each other.
    std::sort(angles.begin(), angles.end());

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Vec2 point;
    SDL_FPoint uv;
    lerpQuad(quad, mid.x, mid.y, point, uv);
    vertices.push_back(SDL_Vertex { toSurface(world, point), color, uv });
    for (float degrees : angles) {
        Vec2 edge = exitPoint(direction(degrees));
        lerpQuad(quad, edge.x, edge.y, point, uv);
        vertices.push_back(SDL_Vertex { toSurface(world, point), color, uv });
    }
    // Vertex 0 is the midpoint and belongs to every triangle; three outer points give (0, 1, 2)
    // and (0, 2, 3).
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i)
        indices.insert(indices.end(), { 0, i, i + 1 });
    submit(texture, vertices, indices, pixelsOf(sprite->getTexture()));
}

void SoftwareRenderer::Impl::drawParticles(ParticleSystem* system, const AffineTransform& world)
{
    const auto& particles = system->getParticles();
    if (particles.empty())
        return;
    SDL_Texture* texture = system->getTexture() ? textureFor(system->getTexture()) : nullptr;
    Color3B tint = system->getDisplayedColor();
    uint8_t opacity = system->getDisplayedOpacity();

    // Free particles stay where they were emitted: undo the emitter's move since then.
    AffineTransform toNode = world.inverse();
    Vec2 nodeOriginNow(world.tx, world.ty);
    bool free = system->getPositionType() == ParticleSystem::PositionType::FREE;

    // All particles go out in one submit, sharing a texture and a blend mode; six indices per
    // particle reuse its four vertices.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(particles.size() * 4);
    indices.reserve(particles.size() * 6);
    static const SDL_FPoint uv[4] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
    for (const auto& particle : particles) {
        Vec2 centre = particle.position;
        if (free) {
            // This is a displacement, so just the linear part of the inverse applies, without its
            // translation. An unscaled emitter that went from x 100 to 130 gives -30, which
            // cancels the move when the world transform is applied.
            Vec2 moved = particle.emitOrigin - nodeOriginNow;
            centre += Vec2(toNode.a * moved.x + toNode.c * moved.y, toNode.b * moved.x + toNode.d * moved.y);
        }
        float half = particle.size / 2;
        // Negated because the formula below turns counter-clockwise for positive angles with y up,
        // so a positive particle rotation turns clockwise.
        float radians = -particle.rotation * DEGREES_TO_RADIANS;
        float cosR = std::cos(radians);
        float sinR = std::sin(radians);
        const Vec2 offsets[4] = { { -half, -half }, { half, -half }, { half, half }, { -half, half } };
        SDL_Color color = modulate(SDL_Color { unitToByte(particle.color.r), unitToByte(particle.color.g),
                                       unitToByte(particle.color.b), unitToByte(particle.color.a) },
            tint, opacity);
        // Indices count across the whole batch: the third particle starts at 8 and uses 8, 9, 10
        // and 8, 10, 11.
        int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i) {
            Vec2 corner
                = centre + Vec2(offsets[i].x * cosR - offsets[i].y * sinR, offsets[i].x * sinR + offsets[i].y * cosR);
            vertices.push_back(SDL_Vertex { toSurface(world, corner), color, uv[i] });
        }
        indices.insert(indices.end(), { base, base + 1, base + 2, base, base + 2, base + 3 });
    }
    // The blend mode is shared by the renderer's drawing, so it is changed for this submit alone
    // and then put back.
    SDL_BlendMode previous = blendMode;
    if (system->isBlendAdditive())
        blendMode = SDL_BLENDMODE_ADD;
    submit(texture, vertices, indices, pixelsOf(system->getTexture()));
    blendMode = previous;
}

} // namespace engine::render
