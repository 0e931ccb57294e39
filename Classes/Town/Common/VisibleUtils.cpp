/*
 * Each position is worked out in the coordinates of the visible rectangle, whose origin and size
 * are asked from the Director on each call, so a change of screen is picked up and nothing is
 * cached. The node itself is only read; the caller places it with the result.
 */
#include "Town/Common/VisibleUtils.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace kesh {
namespace {

engine::Vec2 origin()
{
    return engine::Director::getInstance()->getVisibleOrigin();
}
engine::Size visible()
{
    return engine::Director::getInstance()->getVisibleSize();
}

} // namespace

engine::Vec2 VisibleUtils::getPositionCenter()
{
    return engine::Vec2(origin().x + visible().width / 2, origin().y + visible().height / 2);
}

engine::Vec2 VisibleUtils::getPositionTopRight(const engine::Node* node, float top, float right)
{
    const auto& size = node->getContentSize();
    const auto& anchor = node->getAnchorPoint();
    // The share of the node beyond its anchor is taken off first, then the margin. With the origin
    // at 0, a visible width of 960, a node 100 wide anchored at 0.5 and a right margin of 10, x is
    // 960 - 50 - 10 = 900, so the node's edge ends at 950.
    return engine::Vec2(origin().x + visible().width - size.width * (1 - anchor.x) - right,
        origin().y + visible().height - size.height * (1 - anchor.y) - top);
}

engine::Vec2 VisibleUtils::getPositionBottomLeft(const engine::Node* node, float bottom, float left)
{
    const auto& size = node->getContentSize();
    const auto& anchor = node->getAnchorPoint();
    return engine::Vec2(origin().x + size.width * anchor.x + left, origin().y + size.height * anchor.y + bottom);
}

engine::Vec2 VisibleUtils::getPositionMiddleTop(const engine::Node* node, float top)
{
    const auto& size = node->getContentSize();
    return engine::Vec2(origin().x + visible().width / 2,
        origin().y + visible().height - size.height * (1 - node->getAnchorPoint().y) - top);
}

engine::Vec2 VisibleUtils::getPositionMiddleBottom(const engine::Node* node, float bottom)
{
    const auto& size = node->getContentSize();
    return engine::Vec2(origin().x + visible().width / 2, origin().y + size.height * node->getAnchorPoint().y + bottom);
}

} // namespace kesh
