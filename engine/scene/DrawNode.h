#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace engine {

// Vector shapes in the node's space, kept for the renderer until clear().
class DrawNode : public Node {
public:
    enum class ShapeType { POLYGON, DOT, SEGMENT };
    struct Shape {
        ShapeType type = ShapeType::POLYGON;
        std::vector<Vec2> points; // polygon corners, the dot's centre, or a segment's two ends
        Color4F fill;
        float borderWidth = 0;    // polygons; for segments the half-width (radius)
        Color4F border;
        float radius = 0;         // dots and segments
    };

    static DrawNode* create();

    // A filled polygon with an optional border (borderWidth 0: none). count < 3 is ignored.
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // Axis-aligned rectangle between two corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void clear() { mShapes.clear(); }

    const std::vector<Shape>& getShapes() const { return mShapes; }
    std::string getDescription() const override { return "DrawNode"; }

protected:
    DrawNode() = default;
    std::vector<Shape> mShapes;
};

} // namespace engine
