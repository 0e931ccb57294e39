#pragma once

#include "engine/base/Types.h"

namespace engine {
class Node;
}

namespace kesh {

// Positions against the edges and the centre of the visible area, for a node's own anchor
// and (unscaled) content size.
class VisibleUtils {
public:
    VisibleUtils() = delete;

    static engine::Vec2 getPositionCenter();
    static engine::Vec2 getPositionTopRight(const engine::Node* node, float top, float right);
    static engine::Vec2 getPositionBottomLeft(const engine::Node* node, float bottom, float left);
    static engine::Vec2 getPositionMiddleTop(const engine::Node* node, float top);
    static engine::Vec2 getPositionMiddleBottom(const engine::Node* node, float bottom);
};

} // namespace kesh
