/*
 * Maps 2D points and rectangles with six floats, so a chain of moves, scales and turns folds into
 * one value. Points go through apply; concat joins two transforms, inverse undoes one, and
 * applyToRect sends the corners through apply.
 */
#pragma once

#include "engine/base/Types.h"

namespace engine {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) == this(other(p))
    AffineTransform concat(const AffineTransform& other) const
    {
        // The offset of other passes through this as well: a scale by 2 joined with a move of 10
        // in x gives tx = 2 * 10 = 20.
        return {a * other.a + c * other.b, b * other.a + d * other.b,
                a * other.c + c * other.d, b * other.c + d * other.d,
                a * other.tx + c * other.ty + tx, b * other.tx + d * other.ty + ty};
    }
    AffineTransform inverse() const
    {
        float det = a * d - b * c;
        // A flattening transform cannot be undone; the member defaults then make the result the
        // identity.
        if (det == 0)
            return {};
        float inv = 1.f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    Rect applyToRect(const Rect& r) const;
    static const AffineTransform IDENTITY;
};
inline constexpr AffineTransform AffineTransform::IDENTITY{};

inline Rect AffineTransform::applyToRect(const Rect& r) const
{
    // A turn can put a different corner at each extreme, so all four are mapped; the result is
    // their upright bounding box.
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
