/*
 * Records shapes in mShapes instead of drawing them; the renderer reads the list through
 * getShapes. Rectangles are stored as polygons and lines as segments, so three shape types cover
 * every call. Shapes stay in the order they were added.
 */
#include "engine/scene/DrawNode.h"

namespace engine {

DrawNode* DrawNode::create()
{
    auto* node = new DrawNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    if (!points || count < 3)
        return;
    Shape shape;
    shape.type = ShapeType::POLYGON;
    // The points are copied, so the caller's array may go away after the call.
    shape.points.assign(points, points + count);
    shape.fill = fillColor;
    shape.borderWidth = borderWidth > 0 ? borderWidth : 0;
    shape.border = borderColor;
    mShapes.push_back(std::move(shape));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    // The corners go round the outline, not across it: (0,0) and (4,2) give (0,0), (4,0), (4,2),
    // (0,2).
    Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPolygon(corners, 4, color, 0, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    // A fully transparent fill leaves just the border, 1 wide.
    drawPolygon(corners, 4, Color4F(0, 0, 0, 0), 1, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color)
{
    Shape shape;
    shape.type = ShapeType::DOT;
    shape.points = {position};
    shape.fill = color;
    shape.radius = radius;
    mShapes.push_back(std::move(shape));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
    Shape shape;
    shape.type = ShapeType::SEGMENT;
    shape.points = {from, to};
    shape.fill = color;
    shape.radius = radius;
    mShapes.push_back(std::move(shape));
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    drawSegment(from, to, 0.5f, color);
}

} // namespace engine
