// The action manager: order, pause and resume by target, and actions whose calls remove their
// own node or stop the very actions being stepped.
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Checks the order in which the action manager steps its targets, how pausing a target affects
// present and later actions, and what happens when an action's callback removes nodes or actions
// in the middle of an update. The tests add actions to bare nodes and call the manager's update
// themselves, 1/60 s a frame, so frame counts decide when a callback runs. Node lifetimes matter
// here: where a node must die, the test clears the autorelease pool so that the parent's reference
// is the last one, and watches through a WeakRef.
constexpr float kFrame = 1.0f / 60.0f;

class ActionManagerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        manager()->removeAllActions();
        AutoreleasePool::getInstance().clear();
    }
    // Static, so the callbacks in the tests can call it without capturing the fixture.
    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            manager()->update(kFrame);
    }
    // A parent that keeps its child alive and nothing else: the pool lets go of both's
    // creation references except the parent's, which the test holds.
    static Node* ownedParent()
    {
        Node* parent = Node::create();
        parent->retain();
        return parent;
    }
};

TEST_F(ActionManagerTest, TargetsAreSteppedInTheOrderOfTheirFirstAction)
{
    std::vector<std::string> order;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // The delay lasts exactly one frame, so a target writes its name once per frame and the list
    // shows the stepping order. The name pointer is captured by value because the parameter is
    // gone when the callback runs.
    auto note = [&](const char* name) {
        return RepeatForever::create(Sequence::create(DelayTime::create(kFrame), CallFunc::create([&order, name] { order.push_back(name); }), nullptr));
    };
    manager()->addAction(note("b"), b, false);
    manager()->addAction(note("a"), a, false);
    manager()->addAction(note("c"), c, false);
    // Dropping a's last action gives up its place between b and c.
    manager()->removeAllActionsFromTarget(a);
    manager()->addAction(note("a"), a, false); // comes back last
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "b", "c", "a"}));
}

TEST_F(ActionManagerTest, PausedTargetKeepsItsProgressAndNewActionsStartPaused)
{
    Node* node = Node::create();
    node->setPosition(0, 0);
    // 60 units in 60 frames is one unit a frame, which makes the position a count of the frames
    // the move has received.
    manager()->addAction(MoveBy::create(1.0f, Vec2(60, 0)), node, false);
    frames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);

    manager()->pauseTarget(node);
    // The false passed here does not start the action: the target's pause wins until resumeTarget.
    manager()->addAction(ScaleTo::create(0.5f, 2.0f), node, false);
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(node->getScale(), 1.0f);

    manager()->resumeTarget(node);
    // The move has 50 of its 60 frames left and the scale needs 30, so both end within this run.
    frames(50);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionManagerTest, TargetPausedBeforeItHasActionsStartsThemPaused)
{
    Node* node = Node::create();
    // The pause is remembered for a target that has no actions yet.
    manager()->pauseTarget(node);
    manager()->addAction(FadeOut::create(0.1f), node, false);
    // The fade needs 6 frames, so 20 would have finished it if it ran.
    frames(20);
    EXPECT_EQ(node->getOpacity(), 255);
    manager()->resumeTarget(node);
    frames(6);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionManagerTest, RemoveSelfTakesTheNodeOutAndFreesIt)
{
    Node* parent = ownedParent();
    Node* child = Node::create();
    parent->addChild(child);
    WeakRef<Node> weak(child);
    // 0.1 s is 6 frames: the child must survive the fifth and be gone after the sixth.
    manager()->addAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), nullptr), child, false);
    AutoreleasePool::getInstance().clear(); // only the parent keeps the child now
    frames(5);
    ASSERT_TRUE(weak);
    frames(1);
    // From here the child pointer dangles, so the checks go through the weak reference and the
    // parent.
    EXPECT_FALSE(weak);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
    parent->release();
}

TEST_F(ActionManagerTest, CallThatRemovesItsOwnNodeEndsTheRestSafely)
{
    Node* parent = ownedParent();
    Node* child = Node::create();
    parent->addChild(child);
    WeakRef<Node> weak(child);
    int after = 0;
    // Both calls take no time, so without the removal the second would run in the same frame as
    // the first.
    manager()->addAction(Sequence::create(CallFunc::create([child] { child->removeFromParent(); }),
                                          CallFunc::create([&] { ++after; }), nullptr),
                         child, false);
    manager()->addAction(MoveBy::create(1.0f, Vec2(10, 10)), child, false);
    AutoreleasePool::getInstance().clear();
    frames(1);
    EXPECT_FALSE(weak) << "the node goes once the step that removed it returns";
    EXPECT_EQ(after, 0) << "cleanup stopped the sequence for good";
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
    // Further updates must not touch the freed node.
    frames(3);
    parent->release();
}

TEST_F(ActionManagerTest, StopAllDuringTheTargetsOwnStepSkipsItsOtherActions)
{
    Node* node = Node::create();
    node->setPosition(0, 0);
    manager()->addAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([node] { node->stopAllActions(); }), nullptr),
                         node, false);
    manager()->addAction(MoveBy::create(1.0f, Vec2(60, 0)), node, false);
    // The stop comes on frame 3, before the move has its turn. The move has then had two steps of
    // one unit, hence a position below 3.
    frames(3);
    const float stoppedAt = node->getPositionX();
    EXPECT_LT(stoppedAt, 3.0f);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0u);
    frames(30);
    EXPECT_EQ(node->getPositionX(), stoppedAt);
    // The target takes new actions afterwards.
    manager()->addAction(MoveTo::create(0, Vec2(5, 5)), node, false);
    // A move of zero seconds arrives in its first step.
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
}

TEST_F(ActionManagerTest, RemovingAnotherTargetsActionsDuringUpdateIsSafe)
{
    Node* first = Node::create();
    Node* second = Node::create();
    manager()->addAction(CallFunc::create([second] { manager()->removeAllActionsFromTarget(second); }), first, false);
    // 0.01 s is shorter than a frame, so a single step would bring the opacity to 0. Staying at
    // 255 proves that the second target was skipped in the very update that removed its actions.
    manager()->addAction(FadeOut::create(0.01f), second, false);
    frames(2);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TagsFindAndStopActions)
{
    Node* node = Node::create();
    // Asking for a tag on a node without actions gives null.
    Action* fade = manager()->getActionByTag(7, node);
    EXPECT_EQ(fade, nullptr);
    auto* tagged = FadeOut::create(1.0f);
    tagged->setTag(7);
    auto* other = ScaleTo::create(1.0f, 2.0f);
    // 0 can be searched for like 7; the lookup does not treat it as no tag.
    other->setTag(0);
    manager()->addAction(tagged, node, false);
    manager()->addAction(other, node, false);
    EXPECT_EQ(manager()->getActionByTag(7, node), tagged);
    EXPECT_EQ(manager()->getActionByTag(0, node), other);
    manager()->removeActionByTag(7, node);
    EXPECT_EQ(manager()->getActionByTag(7, node), nullptr);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(manager()->getActionByTag(0, node), other) << "the untagged one is the one left";
}

} // namespace
