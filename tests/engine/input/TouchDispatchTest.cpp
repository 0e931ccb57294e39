// Touch dispatch: claiming, swallowing, the draw-order priority of scene-graph listeners, and
// changes to listeners and nodes in the middle of a dispatch.
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace engine;
using Phase = Touch::Phase;

namespace {

// Each test gets its own dispatcher and a scene with one layer. The scene is handed to the
// dispatcher with each touch, so no director has to run it. Listeners write what they hear into
// mHeard, and the tests compare that record in order.
class TouchDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        mScene = Scene::create();
        // Keeps the scene through a test that empties the autorelease pool midway; TearDown gives
        // the reference back.
        mScene->retain();
        mLayer = Node::create();
        mScene->addChild(mLayer);
    }
    void TearDown() override
    {
        // The listeners go first, while their nodes still exist; then the scene is released, and
        // the pool drops what the test left in it.
        mDispatcher.removeAllEventListeners();
        mScene->release();
        AutoreleasePool::getInstance().clear();
    }

    // A listener that writes "<name>:<phase>" for every call and claims when told to.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim = true, bool swallow = false)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name is captured by value because the callback outlives this call and its
        // parameters.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            // Noted before the answer, so a listener that refuses the touch still shows up in the
            // record.
            mHeard.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { mHeard.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { mHeard.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { mHeard.push_back(name + ":cancelled"); };
        return listener;
    }
    // Puts a node into the tree and hooks a recorder of the same name to it. The returned pointer
    // carries no reference; the parent keeps the node.
    Node* listenedNode(Node* parent, const std::string& name, int z = 0, bool claim = true, bool swallow = false)
    {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        mDispatcher.addEventListenerWithSceneGraphPriority(recorder(name, claim, swallow), node);
        return node;
    }
    // The position is the same each time and the recorders ignore it, so order and claims alone
    // decide who hears a touch. Phases with the same id belong to one touch.
    void touch(Phase phase, int id = 1) { mDispatcher.dispatchTouch(phase, id, Vec2(10, 10), mScene); }
    std::vector<std::string> heardBegan() const
    {
        std::vector<std::string> names;
        for (const std::string& entry : mHeard) {
            // ":began" has six characters, so "top:began" becomes "top". The length test comes
            // first because size() - 6 is unsigned and would wrap round for shorter text.
            if (entry.size() > 6 && entry.compare(entry.size() - 6, 6, ":began") == 0)
                names.push_back(entry.substr(0, entry.size() - 6));
        }
        return names;
    }

    EventDispatcher mDispatcher;
    Scene* mScene = nullptr;
    Node* mLayer = nullptr;
    std::vector<std::string> mHeard;
};

// A refusal does not hold the touch back: top, drawn over low, hears the began first and says no,
// then low claims it and gets the rest.
TEST_F(TouchDispatch, OnlyClaimersHearMovesAndTheEnd)
{
    listenedNode(mLayer, "low", 0, true);
    listenedNode(mLayer, "top", 1, false);
    touch(Phase::BEGAN);
    touch(Phase::MOVED);
    touch(Phase::ENDED);
    touch(Phase::MOVED); // after the end: nobody
    EXPECT_EQ(mHeard, (std::vector<std::string>{"top:began", "low:began", "low:moved", "low:ended"}));
}

// The topmost listener has swallowing switched on but refuses, so the began passes on to top. That
// one claims and swallows, and low hears nothing.
TEST_F(TouchDispatch, SwallowingClaimerKeepsTheBeganFromListenersBelow)
{
    listenedNode(mLayer, "low", 0, true);
    listenedNode(mLayer, "refuses", 2, false, true); // swallows only what it claims
    listenedNode(mLayer, "top", 1, true, true);
    touch(Phase::BEGAN);
    touch(Phase::ENDED);
    EXPECT_EQ(mHeard, (std::vector<std::string>{"refuses:began", "top:began", "top:ended"}));
}

// The order heard is the draw order backwards. Children with a negative z are drawn before their
// parent and the others after it, so the drawing goes C, belowA, A, overA, farOverA, B.
TEST_F(TouchDispatch, SceneGraphListenersAreHeardTopMostFirst)
{
    Node* under = listenedNode(mLayer, "C", 0);
    Node* a = listenedNode(mLayer, "A", 1);
    listenedNode(mLayer, "B", 1); // same z as A, arrived later: drawn over A
    listenedNode(a, "belowA", -1);
    listenedNode(a, "overA", 0);
    listenedNode(a, "farOverA", 3);
    touch(Phase::BEGAN);
    EXPECT_EQ(heardBegan(), (std::vector<std::string>{"B", "farOverA", "overA", "A", "belowA", "C"}));

    mHeard.clear();
    // Closes the open touch so that the same id can begin again. The cancelled entries land in
    // mHeard, but heardBegan skips them.
    touch(Phase::CANCELLED);
    // C now shares z 1 with A and B and counts as the newest of the three, so it is drawn last and
    // heard first.
    under->setLocalZOrder(1); // a z change counts as a new arrival
    touch(Phase::BEGAN);
    EXPECT_EQ(heardBegan(), (std::vector<std::string>{"C", "B", "farOverA", "overA", "A", "belowA"}));
}

// The order is kept between touches; every change of the tree or of the listeners must show in
// the next phase, also in the middle of a touch.
TEST_F(TouchDispatch, ClaimersHearMovesInTheOrderOfTheTreeAsItIsThen)
{
    Node* low = listenedNode(mLayer, "low", 0);
    listenedNode(mLayer, "top", 1);
    Node* other = Node::create();
    mLayer->addChild(other, 2);
    touch(Phase::BEGAN);
    touch(Phase::MOVED);
    // From z 0 to 3, above top at 1: the second move reaches low first.
    low->setLocalZOrder(3);
    touch(Phase::MOVED);
    // Moved under another parent, below everything.
    low->retain();
    // Leaving the tree and joining it again between two phases does not cost low its claim; it
    // still hears the end below.
    low->removeFromParent();
    other->addChild(low, 0);
    low->release();
    // Takes low down with it: a parent at z -1 lies below top, whatever z low has inside it.
    other->setLocalZOrder(-1);
    touch(Phase::ENDED);
    EXPECT_EQ(mHeard,
        (std::vector<std::string> {
            "top:began", "low:began", "top:moved", "low:moved", "low:moved", "top:moved", "top:ended", "low:ended" }));
}

// A claim belongs to the listener that answered the began, not to its node. A new listener on the
// same node does not inherit it.
TEST_F(TouchDispatch, OnlyListenersHoldingTheTouchHearItsMoves)
{
    Node* node = listenedNode(mLayer, "claimer", 0);
    touch(Phase::BEGAN);
    // Added after the began: it holds nothing.
    listenedNode(mLayer, "late", 1);
    // The claimer's listener taken off and put back: its claim is gone.
    EventListenerTouchOneByOne* again = recorder("again");
    mDispatcher.removeEventListenersForTarget(node);
    mDispatcher.addEventListenerWithSceneGraphPriority(again, node);
    touch(Phase::MOVED);
    touch(Phase::ENDED);
    // Neither the late listener nor the replacement hears the moved or the ended phase.
    EXPECT_EQ(mHeard, (std::vector<std::string> { "claimer:began" }));
    // The next touch is heard by all who listen now.
    mHeard.clear();
    touch(Phase::BEGAN);
    EXPECT_EQ(heardBegan(), (std::vector<std::string> { "late", "again" }));
}

// Visibility plays no part in dispatch, neither the node's own nor its parent's. What counts is
// being in the tree of the scene passed in, so a node without a parent and a node of another scene
// stay silent.
TEST_F(TouchDispatch, HiddenNodesStillHearButNodesOutsideTheRunningSceneDoNot)
{
    Node* hidden = listenedNode(mLayer, "hidden", 0);
    hidden->setVisible(false);
    mLayer->setVisible(false);
    Node* loose = Node::create();
    loose->retain();
    mDispatcher.addEventListenerWithSceneGraphPriority(recorder("loose"), loose);
    Scene* other = Scene::create();
    listenedNode(other, "otherScene", 0);
    touch(Phase::BEGAN);
    EXPECT_EQ(heardBegan(), (std::vector<std::string>{"hidden"}));
    loose->release();
}

// Lower numbers are heard first: negative ones before the scene graph, positive ones after it. The
// listeners are added out of order, so the result cannot come from the order of adding.
TEST_F(TouchDispatch, FixedPrioritiesSurroundTheSceneGraph)
{
    listenedNode(mLayer, "graph", 0);
    mDispatcher.addEventListenerWithFixedPriority(recorder("after"), 5);
    mDispatcher.addEventListenerWithFixedPriority(recorder("first"), -10);
    mDispatcher.addEventListenerWithFixedPriority(recorder("second"), -1);
    touch(Phase::BEGAN);
    EXPECT_EQ(heardBegan(), (std::vector<std::string>{"first", "second", "graph", "after"}));
}

// Changes made inside a callback take effect at once for those taken away and from the next touch
// for those added.
TEST_F(TouchDispatch, ListenersRemovedOrUnhookedDuringDispatchAreNotCalled)
{
    Node* lowNode = listenedNode(mLayer, "low", 0);
    EventListenerTouchOneByOne* middle = recorder("middle");
    Node* middleNode = Node::create();
    mLayer->addChild(middleNode, 1);
    mDispatcher.addEventListenerWithSceneGraphPriority(middle, middleNode);
    auto* top = EventListenerTouchOneByOne::create();
    top->onTouchBegan = [&](Touch*, Event*) {
        mHeard.push_back("top:began");
        // Middle and low are still waiting for this same began when they are taken away.
        mDispatcher.removeEventListener(middle);
        lowNode->removeFromParent();
        // A listener added now hears the next touch, not this one.
        mDispatcher.addEventListenerWithSceneGraphPriority(recorder("late"), mLayer);
        // Refusing leaves the way open for the listeners below, so their silence comes from the
        // removal and not from a claim.
        return false;
    };
    Node* topNode = Node::create();
    mLayer->addChild(topNode, 2);
    mDispatcher.addEventListenerWithSceneGraphPriority(top, topNode);

    touch(Phase::BEGAN);
    EXPECT_EQ(heardBegan(), (std::vector<std::string>{"top"}));
    // Swapped so that the second touch does not run the removals again and add one more late
    // listener.
    top->onTouchBegan = [](Touch*, Event*) { return false; };
    mHeard.clear();
    // A different id makes this a new touch, which the late listener may hear.
    touch(Phase::BEGAN, 2);
    EXPECT_EQ(heardBegan(), (std::vector<std::string>{"late"}));
}

TEST_F(TouchDispatch, ListenerOfADestroyedNodeGoesAway)
{
    Node* node = Node::create();
    node->retain();
    mDispatcher.addEventListenerWithSceneGraphPriority(recorder("gone"), node);
    EXPECT_EQ(mDispatcher.getListenerCount(), 1u);
    // Drops the pool's reference from create(), leaving the retain above as the last one. The
    // release that follows then destroys the node, and its listener must leave the dispatcher with
    // it.
    AutoreleasePool::getInstance().clear();
    node->release();
    EXPECT_EQ(mDispatcher.getListenerCount(), 0u);
    touch(Phase::BEGAN);
    EXPECT_TRUE(mHeard.empty());
}

TEST_F(TouchDispatch, QueuedTouchesArriveInOrderFromAnyThread)
{
    listenedNode(mLayer, "n", 0);
    // queueTouch is static, so the thread needs no dispatcher; the touches wait in a queue until a
    // dispatcher delivers them.
    std::thread feeder([] {
        EventDispatcher::queueTouch(Phase::BEGAN, 4, Vec2(1, 1));
        EventDispatcher::queueTouch(Phase::MOVED, 4, Vec2(2, 2));
        EventDispatcher::queueTouch(Phase::ENDED, 4, Vec2(3, 3));
    });
    // Joined first, so the three phases are in the queue before the one call that delivers them.
    feeder.join();
    mDispatcher.dispatchQueuedTouches(mScene);
    EXPECT_EQ(mHeard, (std::vector<std::string>{"n:began", "n:moved", "n:ended"}));
}

// The queued end of touch 7 is dropped, so its claimer gets a cancel instead and is not left
// waiting. Touch 8 had not begun for anyone and vanishes without a trace.
TEST_F(TouchDispatch, DiscardingDropsTheQueueAndCancelsAnOpenTouch)
{
    listenedNode(mLayer, "n", 0);
    touch(Phase::BEGAN, 7);
    EventDispatcher::queueTouch(Phase::ENDED, 7, Vec2(1, 1));
    EventDispatcher::queueTouch(Phase::BEGAN, 8, Vec2(1, 1));
    mDispatcher.discardQueuedTouches();
    mDispatcher.dispatchQueuedTouches(mScene);
    // The cancel has closed touch 7, so a late end reaches nobody.
    touch(Phase::ENDED, 7);
    EXPECT_EQ(mHeard, (std::vector<std::string>{"n:began", "n:cancelled"}));
}

// During a callback the event's current target is the node that listener was added for.
TEST_F(TouchDispatch, EventNamesTheListenersNodeAndCanStopPropagation)
{
    Node* low = listenedNode(mLayer, "low", 0);
    Node* seen = nullptr;
    auto* top = EventListenerTouchOneByOne::create();
    top->onTouchBegan = [&](Touch* t, Event* event) {
        seen = event->getCurrentTarget();
        EXPECT_EQ(t->getLocation(), Vec2(10, 10));
        // Stops the began for the listeners below even though this one does not claim it;
        // returning false alone would let low hear it.
        event->stopPropagation();
        return false;
    };
    Node* topNode = Node::create();
    mLayer->addChild(topNode, 1);
    mDispatcher.addEventListenerWithSceneGraphPriority(top, topNode);
    touch(Phase::BEGAN);
    EXPECT_EQ(seen, topNode);
    EXPECT_TRUE(mHeard.empty()) << "low (" << low->getName() << ") heard a stopped event";
}

} // namespace
