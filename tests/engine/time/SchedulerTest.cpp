// The Scheduler: interval arithmetic, delays, repeats, pausing, and callbacks that change the
// scene graph under the running pass.
#include "engine/scene/SceneFixture.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"
#include "engine/time/Scheduler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace engine;
using scenetest::kFrame;

namespace {

// Checks how often and when scheduled callbacks run. The first tests step a Scheduler of their own
// with no target, which leaves interval arithmetic, repeat counts and changes made during a pass.
// The later ones schedule on nodes inside a running scene, where timers wait while their node is
// outside the scene and where a callback may remove its own node, its parent or the whole scene.
// Those tests clear the autorelease pool or hold weak references to see exactly when a node is
// freed.
struct IntervalCase {
    const char* name;
    float interval;
    float timeScale;
    int frames;
    // Calls summed over all the frames; one update may contribute several.
    int expectedCalls;
};

void PrintTo(const IntervalCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no scene or Director, since the test makes its own Scheduler.
class IntervalCount : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalCount, FiresOncePerWholeIntervalElapsed)
{
    const IntervalCase& c = GetParam();
    Scheduler scheduler;
    scheduler.setTimeScale(c.timeScale);
    int calls = 0;
    // The target is null, so the key alone names the timer. The false means not paused.
    scheduler.schedule([&](float) { ++calls; }, nullptr, c.interval, false, "tick");
    for (int i = 0; i < c.frames; ++i)
        scheduler.update(kFrame);
    EXPECT_EQ(calls, c.expectedCalls);
}

// The count is frames / 60 * timeScale / interval, rounded down. One frame at scale 5 is 0.0833 s
// and holds 8 intervals of 0.01 s, all fired in that one update; 30 frames at scale 2 are 1 s, ten
// intervals of 0.1 s. Interval 0 is the special case of one call per update.
INSTANTIATE_TEST_SUITE_P(Scheduler, IntervalCount,
                         ::testing::Values(IntervalCase{"TinyIntervalFastTime", 0.01f, 5, 1, 8},
                                           IntervalCase{"EveryFrame", 0, 1, 10, 10},
                                           IntervalCase{"HalfSecondOverOneSecond", 0.5f, 1, 60, 2},
                                           IntervalCase{"HalfSecondJustShort", 0.5f, 1, 29, 0},
                                           IntervalCase{"DoubleSpeed", 0.1f, 2, 30, 10},
                                           IntervalCase{"SlowMotion", 0.1f, 0.5f, 60, 5},
                                           IntervalCase{"Stopped", 0.1f, 0, 60, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, RepeatCountsExtraRunsThenUnschedulesItself)
{
    Scheduler scheduler;
    int calls = 0;
    // The 2 counts repeats after the first run, so there are three runs; the 0 after it is the
    // delay. 120 frames are 2 s, time enough for many more.
    scheduler.schedule([&](float) { ++calls; }, nullptr, 0.1f, 2, 0, false, "thrice");
    for (int i = 0; i < 120; ++i)
        scheduler.update(kFrame);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(scheduler.isScheduled("thrice", nullptr));
}

TEST(Scheduler, SchedulingTwiceKeepsOneTimerWithTheNewInterval)
{
    Scheduler scheduler;
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, nullptr, 1.0f, false, "tick");
    // Same key and target, so this changes the existing timer. With the old interval of 1 s
    // nothing would fire within 30 frames.
    scheduler.schedule([&](float) { ++calls; }, nullptr, 0.5f, false, "tick");
    EXPECT_EQ(scheduler.getTimerCount(), 1u);
    for (int i = 0; i < 30; ++i)
        scheduler.update(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, CallbackUnschedulesItselfAndSchedulesAnother)
{
    Scheduler scheduler;
    int first = 0, second = 0;
    scheduler.schedule(
        [&](float) {
            ++first;
            // The timer removes itself while the pass is still calling it, then adds another, so
            // the pass must cope with both changes.
            scheduler.unschedule("first", nullptr);
            scheduler.schedule([&](float) { ++second; }, nullptr, 0, false, "second");
        },
        nullptr, 0, false, "first");
    scheduler.update(kFrame);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0); // a timer added during the pass starts with the next frame
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(scheduler.isScheduled("first", nullptr));
}

// The scene, the frame stepping and the running scene come from the shared fixture.
class SchedulerInScene : public scenetest::SceneFixture {};

TEST_F(SchedulerInScene, OneSecondDelayFiresOnFrameSixtyNotFiftyNine)
{
    Node* node = Node::create();
    mScene->addChild(node);
    int firedOnFrame = 0;
    int frame = 0;
    node->scheduleOnce([&](float) { firedOnFrame = frame; }, 1.0f, "once");
    // Leaves the counter at 60, the number the callback should record in the next step.
    for (frame = 1; frame <= 59; ++frame)
        frames(1);
    EXPECT_EQ(firedOnFrame, 0);
    EXPECT_TRUE(node->isScheduled("once"));
    frames(1);
    EXPECT_EQ(firedOnFrame, 60);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerInScene, TimeScaleReachesTimersAndUpdates)
{
    struct Updating : Node {
        // A double, so the sum adds little rounding of its own.
        double total = 0;
        void update(float dt) override { total += dt; }
    };
    auto* node = new Updating();
    node->autorelease();
    mScene->addChild(node);
    node->scheduleUpdate();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.01f, "fast");
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // A frame now counts as 5/60 s, 0.0833 s: eight intervals of 0.01 s, and 5 of the move's 60
    // units.
    Director::getInstance()->setTimeScale(5);
    frames(1);
    EXPECT_EQ(calls, 8);
    EXPECT_NEAR(node->total, 5 * kFrame, 1e-6);
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-3) << "actions run on scaled time too";
    frames(11); // 12 frames of 1/12 s each: the 1 s move is over
    EXPECT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The Director is shared, so the scale must go back to 1 or later tests would run five times
    // too fast.
    Director::getInstance()->setTimeScale(1);
}

TEST_F(SchedulerInScene, TimersOfANodeOutsideTheRunningSceneWait)
{
    // Holds the node while it is outside the scene, where no parent does.
    RefPtr<Node> node(Node::create());
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.5f, "tick");
    frames(60);
    EXPECT_EQ(calls, 0);
    mScene->addChild(node.get());
    frames(30);
    EXPECT_EQ(calls, 1);
    mScene->removeChild(node.get(), false); // no cleanup: paused, not stopped
    // 60 frames would be two intervals, so one more call here would show that the timer kept
    // running.
    frames(60);
    EXPECT_EQ(calls, 1);
    mScene->addChild(node.get());
    frames(30);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerInScene, CallbackRemovingItsOwnNodeKeepsItAliveUntilItReturns)
{
    Node* node = Node::create();
    mScene->addChild(node);
    AutoreleasePool::getInstance().clear(); // only the parent holds it now
    WeakRef<Node> weak(node);
    bool aliveInside = false;
    int calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            node->removeFromParent();
            // Uses the node after its last owner has let go, which works because it is kept alive
            // until the callback returns.
            aliveInside = weak.get() != nullptr && node->getParent() == nullptr;
        },
        "suicide");
    frames(1);
    EXPECT_TRUE(aliveInside);
    EXPECT_FALSE(weak);
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerInScene, CallbackRemovingItsParentStopsTheSiblingsToo)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* sibling = Node::create();
    parent->addChild(child);
    parent->addChild(sibling);
    mScene->addChild(parent);
    AutoreleasePool::getInstance().clear();
    WeakRef<Node> weakSibling(sibling);
    int childCalls = 0, siblingCalls = 0;
    child->schedule(
        [&](float) {
            ++childCalls;
            parent->removeFromParent();
        },
        "first");
    // Scheduled after the child's timer, so its turn comes later in the same pass. By then the
    // parent's removal must already have stopped it.
    sibling->schedule([&](float) { ++siblingCalls; }, "second");
    frames(3);
    EXPECT_EQ(childCalls, 1);
    EXPECT_EQ(siblingCalls, 0);
    EXPECT_FALSE(weakSibling);
}

TEST_F(SchedulerInScene, CallbackReplacingTheSceneRunsUntilTheNextFrame)
{
    Node* node = Node::create();
    mScene->addChild(node);
    // Weak, so that this test does not itself keep the old scene alive.
    WeakRef<Scene> oldScene(mScene);
    int calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            Director::getInstance()->replaceScene(Scene::create());
        },
        "replace");
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(running(), oldScene.get()); // the switch waits for the next frame
    frames(1);
    EXPECT_FALSE(oldScene);
    // The switch comes before the timers of the second frame, so the old scene's callback gets no
    // second call.
    EXPECT_EQ(calls, 1);
}

} // namespace
