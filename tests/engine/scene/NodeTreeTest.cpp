// Reference counting through the pool, child order, lookup and the enter/exit hooks.
#include "engine/scene/SceneFixture.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace engine;

namespace {

// Exercises node lifetime, sibling order, lookup, enter/exit hooks and class names on small trees.
// A node from create() has a reference that the autorelease pool gives up when cleared, so a
// RefPtr, a parent or retain() has to keep it beyond that. PoolKeeps clears the pool in mid-body
// to play the end of a frame, and the order, lookup and name tests drain it in teardown. The hook
// tests use a scene already running under the Director.
enum class Keeper { NOTHING, RETAIN, PARENT };

class PoolKeeps : public ::testing::TestWithParam<Keeper> {};

TEST_P(PoolKeeps, CreatedNodeSurvivesTheFrameOnlyWhenSomethingHoldsIt)
{
    RefPtr<Node> parent(Node::create());
    Node* node = Node::create();
    // Watches the node without owning it, so its death can be read after the clear, when the raw
    // pointer may dangle.
    WeakRef<Node> weak(node);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(node));
    if (GetParam() == Keeper::RETAIN)
        node->retain();
    if (GetParam() == Keeper::PARENT)
        parent->addChild(node);
    // The parent outlives this through its RefPtr. The node loses the pool's reference and dies
    // unless retain() or the parent added another.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(static_cast<bool>(weak), GetParam() != Keeper::NOTHING);
    if (GetParam() == Keeper::RETAIN) {
        // retain() raised the count to 2 and the pool took 1 back; the release() below gives up
        // the last one, or the node would leak.
        EXPECT_EQ(node->getReferenceCount(), 1u);
        node->release();
    }
    if (GetParam() == Keeper::PARENT) {
        parent->removeChild(node);
        EXPECT_FALSE(weak); // the parent held the last reference
    }
}

INSTANTIATE_TEST_SUITE_P(Node, PoolKeeps, ::testing::Values(Keeper::NOTHING, Keeper::RETAIN, Keeper::PARENT));

std::vector<int> tagsOf(const Node* parent)
{
    std::vector<int> tags;
    for (const Node* child : parent->getChildren())
        tags.push_back(child->getTag());
    return tags;
}

using NodeOrder = scenetest::PoolDrained<>;

TEST_F(NodeOrder, ChildrenSortByZThenArrivalAndAZChangeIsANewArrival)
{
    RefPtr<Node> parent(Node::create());
    const int zs[] = {0, -1, 0, 2, -1};
    for (int i = 0; i < 5; ++i)
        parent->addChild(Node::create(), zs[i], i + 1);
    // Tags 1 to 5 have z 0, -1, 0, 2, -1: the -1 pair leads as 2, 5, then the zeros 1, 3, then 4.
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{2, 5, 1, 3, 4}));

    parent->getChildByTag(1)->setLocalZOrder(0); // unchanged z: stays where it is
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{2, 5, 1, 3, 4}));
    // Tag 2 lands behind 1 and 3 in the z 0 group, although it was added before 3.
    parent->getChildByTag(2)->setLocalZOrder(0);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{5, 1, 3, 2, 4}));
}

TEST_F(NodeOrder, CameraStaysChildZeroWhateverTheOtherZOrders)
{
    RefPtr<Scene> scene(Scene::create());
    // No z is lower than INT_MIN, so sorting by z alone could not keep the camera, moved to 50
    // below, in front of this child.
    scene->addChild(Node::create(), INT_MIN, 7);
    scene->addChild(Node::create(), -100, 8);
    scene->getDefaultCamera()->setLocalZOrder(50);
    ASSERT_EQ(scene->getChildrenCount(), 3u);
    EXPECT_EQ(scene->getChildren()[0]->getDescription(), "Camera");
    EXPECT_EQ(scene->getChildren()[1]->getTag(), 7);
    // The camera counts as a child but is spared here, which leaves a count of 1 instead of 0.
    scene->removeAllChildren();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], scene->getDefaultCamera());
}

using NodeLookup = scenetest::PoolDrained<>;

TEST_F(NodeLookup, TagZeroIsAnOrdinaryTagAndMinusOneIsTheDefault)
{
    RefPtr<Node> parent(Node::create());
    Node* untagged = Node::create();
    Node* leader = Node::create();
    Node* named = Node::create();
    parent->addChild(untagged);
    parent->addChild(leader, 0, 0);
    parent->addChild(named, 0, "leaderFrame");
    EXPECT_EQ(untagged->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(parent->getChildByTag(0), leader);
    EXPECT_EQ(parent->getChildByTag(-1), untagged); // first match
    EXPECT_EQ(parent->getChildByTag(5), nullptr);
    EXPECT_EQ(parent->getChildByName("leaderFrame"), named);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    // The typed lookup finds the name but answers null because the node is no Sprite.
    EXPECT_EQ(parent->getChildByName<Sprite*>("leaderFrame"), nullptr); // wrong class
    parent->removeChildByTag(0);
    EXPECT_EQ(parent->getChildByTag(0), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

class NodeHooks : public scenetest::SceneFixture {};

TEST_F(NodeHooks, ChildAddedToARunningNodeEntersAtOnceAndExitsOnRemoval)
{
    std::vector<std::string> journal;
    Node* holder = Node::create();
    auto* layer = scenetest::JournalLayer::create("a", &journal);
    holder->addChild(layer);
    EXPECT_TRUE(journal.empty()); // holder is not running yet
    mScene->addChild(holder);
    // Both hooks have run by the time addChild() returns, with no frame between, and they reach
    // the layer through its holder.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "a:finish"}));
    EXPECT_TRUE(layer->isRunning());
    journal.clear();
    // The layer writes to a journal local to this body, so it has to leave the stage here; an exit
    // during the teardown's purge would write to a destroyed vector.
    holder->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:exitStart", "a:exit"}));
    EXPECT_FALSE(layer->isRunning());
}

TEST_F(NodeHooks, ActionsAndTimersWaitOffStageAndCleanupStopsThemForGood)
{
    // The RefPtr carries the node through the frames and removals below, when no parent holds it.
    RefPtr<Node> node(Node::create());
    node->setPosition(0, 0);
    int ticks = 0;
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    node->schedule([&](float) { ++ticks; }, "tick");
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0.0f) << "an action of a node that is not running moved";
    EXPECT_EQ(ticks, 0);

    mScene->addChild(node.get());
    frames(10);
    // 60 units in 1 s at 60 frames per second is 1 unit a frame. The ten frames spent off stage
    // are not caught up.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    EXPECT_EQ(ticks, 10);

    mScene->removeChild(node.get(), false); // paused, kept
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    EXPECT_EQ(ticks, 10);
    // Action and timer resume where they paused: five more frames take the position from 10 to 15
    // and the ticks likewise.
    mScene->addChild(node.get());
    frames(5);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    EXPECT_EQ(ticks, 15);

    mScene->removeChild(node.get()); // with cleanup: gone even after coming back
    mScene->addChild(node.get());
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    EXPECT_EQ(ticks, 15);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
}

using NodeNames = scenetest::PoolDrained<>;

TEST_F(NodeNames, DemangledClassNameDropsNamespacesAndTemplates)
{
    struct Splash : engine::Node {};
    RefPtr<Node> plain(Node::create());
    RefPtr<Sprite> sprite(Sprite::create());
    // Made without create(), so the pool does not hold it and the test must release it by hand.
    // The class is local to the function, so the enclosing scope has to be dropped from its name
    // as well.
    auto* local = new Splash();
    EXPECT_EQ(demangledClassName(plain.get()), "Node");
    EXPECT_EQ(demangledClassName(sprite.get()), "Sprite");
    EXPECT_EQ(local->getDescription(), "Splash");
    local->release();
}

} // namespace
