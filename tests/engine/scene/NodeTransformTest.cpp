// Node-to-world conversion with anchor, scale, rotation and the ignore-anchor flag.
#include "engine/scene/SceneFixture.h"

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;

namespace {

// Checks where a node's local points land in world space, and what its bounds, opacity and colour
// become. The table of cases feeds one parameterised test, which puts a node under a moved parent,
// converts a point to world space and converts the result back. The bounds and cascade tests build
// their own nodes. Their fixtures clear the autorelease pool after the body, once the local RefPtr
// has let go.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    bool ignoreAnchor;
    float scaleX, scaleY;
    float rotation;
    Vec2 local;
    Vec2 expectedWorld; // worked out by hand for a 100 x 50 node under a parent at (10, 20)
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// TransformCase; a failing case then shows its name instead of raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os)
{
    *os << c.name;
}

class NodeToWorld : public scenetest::PoolDrained<::testing::TestWithParam<TransformCase>> {};

TEST_P(NodeToWorld, MapsALocalPointAndBack)
{
    const TransformCase& c = GetParam();
    RefPtr<Node> parent(Node::create());
    parent->setPosition(10, 20);
    Node* node = Node::create();
    parent->addChild(node);
    node->setContentSize(Size(100, 50));
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);

    Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-3);
    EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-3);
    // Starts from the computed point, not the expected one, so the inverse is tested against the
    // forward result itself.
    Vec2 back = node->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3);
    EXPECT_NEAR(back.y, c.local.y, 1e-3);
}

// ScaledAroundAnchor in steps: the anchor sits at local (50, 25), so (100, 50) is (50, 25) away,
// doubled to (100, 50); position (50, 60) and parent (10, 20) bring it to (160, 130). With the
// ignore flag the position places the bottom-left corner, yet the anchor stays the pivot: (0, 0)
// turned 180 degrees about (50, 25) gives (100, 50), hence (110, 70).
INSTANTIATE_TEST_SUITE_P(
    Node, NodeToWorld,
    ::testing::Values(
        TransformCase{"BottomLeftAnchor", {50, 60}, {0, 0}, false, 1, 1, 0, {0, 0}, {60, 80}},
        TransformCase{"CentreAnchor", {50, 60}, {0.5f, 0.5f}, false, 1, 1, 0, {0, 0}, {10, 55}},
        TransformCase{"CentreAnchorIgnored", {50, 60}, {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {60, 80}},
        TransformCase{"ScaledAroundAnchor", {50, 60}, {0.5f, 0.5f}, false, 2, 2, 0, {100, 50}, {160, 130}},
        TransformCase{"MirroredX", {50, 60}, {0.5f, 0.5f}, false, -1, 1, 0, {100, 50}, {10, 105}},
        // 90 degrees clockwise: local +x points down, +y points right.
        TransformCase{"RotatedClockwise", {50, 60}, {0, 0}, false, 1, 1, 90, {10, 0}, {60, 70}},
        TransformCase{"RotatedAroundIgnoredAnchor", {0, 0}, {0.5f, 0.5f}, true, 1, 1, 180, {0, 0}, {110, 70}}),
    [](const auto& info) { return std::string(info.param.name); });

using NodeBounds = scenetest::PoolDrained<>;

TEST_F(NodeBounds, BoundingBoxAndAnchorRelativeConversion)
{
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setPosition(200, 300);
    node->setScale(0.5f);
    // Scaling shrinks the box towards the anchor: 50 x 25 around (200, 300) puts the corner at
    // (200 - 25, 300 - 12.5).
    Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 175);
    EXPECT_FLOAT_EQ(box.origin.y, 287.5f);
    EXPECT_FLOAT_EQ(box.size.width, 50);
    EXPECT_FLOAT_EQ(box.size.height, 25);
    Vec2 centre = node->convertToNodeSpaceAR(Vec2(200, 300));
    EXPECT_NEAR(centre.x, 0, 1e-4);
    EXPECT_NEAR(centre.y, 0, 1e-4);
}

using NodeCascade = scenetest::PoolDrained<>;

TEST_F(NodeCascade, OpacityAndColourCascadeOnlyWhereEnabled)
{
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    // Switching the flags on after the values were set must still reach the child: 128 * 128 / 255
    // is about 64, and white times red is red.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
}

} // namespace
