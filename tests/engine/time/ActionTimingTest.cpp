// Timing of actions: easing curves, carried-over time in sequences, exact end values and
// repeat counts, stepped the way the Director does (frames of 1/60 s).
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Checks when actions end and what values they leave, by feeding the action manager fixed time
// steps and reading a single node. One fixture owns that node and is shared by plain tests and by
// two parameterised suites, one for easing curves and one for the end values of many action kinds.
// Most durations are picked as frame counts, 0.5 s being 30 frames, and the checks sit on the last
// frame before the end and on the end itself. Other tests pass one long step to show how surplus
// time flows through sequences and repeats.
constexpr float kFrame = 1.0f / 60.0f;

class ActionTiming : public ::testing::Test {
protected:
    // The extra reference keeps the node readable after an action has taken it out of its parent.
    void SetUp() override
    {
        mNode = Node::create();
        mNode->retain();
    }
    void TearDown() override
    {
        manager()->removeAllActions();
        mNode->release();
        AutoreleasePool::getInstance().clear();
    }
    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }
    void run(Action* action) { manager()->addAction(action, mNode, false); }
    // A larger dt stands for one long frame, in which several actions may have to start and
    // finish.
    static void frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i)
            manager()->update(dt);
    }
    // Finished actions are no longer counted, so 0 means that the node is idle.
    std::size_t running() const { return manager()->getNumberOfRunningActionsInTarget(mNode); }

    Node* mNode = nullptr;
};

struct EaseCase {
    // Also part of the expected log text: it must be the class name without its Ease prefix. Test
    // names are made from it too, so letters and digits only.
    std::string name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    float middle; // the curve at t = 0.5
};

// GoogleTest finds this by argument type and prints the name in its messages instead of raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseEnds : public ActionTiming, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseEnds, StartsAtZeroPassesItsMiddleAndEndsExactlyAtOne)
{
    const EaseCase& ease = GetParam();
    mNode->setPosition(0, 0);
    // Over 1000 units the position is the curve's value times 1000, so the tolerance of one unit
    // below is 0.001 on the curve.
    run(ease.wrap(MoveTo::create(1.0f, Vec2(1000, 0))));

    // 30 of 60 frames is t = 0.5.
    frames(30);
    EXPECT_NEAR(mNode->getPositionX(), ease.middle * 1000, 1.0f);
    frames(29);
    EXPECT_EQ(running(), 1u) << "ended a frame early";
    frames(1);
    // Compared exactly: the end must be the target itself and not a sum of rounded steps.
    EXPECT_EQ(mNode->getPositionX(), 1000.0f);
    EXPECT_EQ(running(), 0u);
}

TEST_P(EaseEnds, WithoutAnInnerActionIsNullAndLogged)
{
    // The capture has to exist before the call whose message it should hold.
    LogCapture log;
    EXPECT_EQ(GetParam().wrap(nullptr), nullptr);
    EXPECT_TRUE(log.contains("Ease" + GetParam().name + "::create: no action"));
}

// The middles follow from the usual curve formulas at t = 0.5. In with rate 2 is 0.5 squared,
// 0.25; Out is the square root of 0.5, 0.70711; SineIn is 1 - cos(45 degrees), 0.29289. BounceOut
// is 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625, and ElasticOut is 1 + 2^-5 * 0.5 = 1.015625.
// BackIn lies below 0 and BackOut above 1, so neither the curve nor the move may clamp.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseEnds,
    ::testing::Values(EaseCase{"In", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25f},
                      EaseCase{"Out", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.70711f},
                      EaseCase{"InOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.5f},
                      EaseCase{"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.29289f},
                      EaseCase{"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.70711f},
                      EaseCase{"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.08770f},
                      EaseCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.08770f},
                      EaseCase{"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.765625f},
                      EaseCase{"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.3f); }, 1.015625f}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActionTiming, SequenceOfTwoHalvesEndsOnFrameSixtyWithItsCallInThatFrame)
{
    int calledOnFrame = 0;
    // Declared outside the loops because the callback reads it to learn in which frame it runs.
    int frame = 0;
    mNode->setPosition(0, 0);
    run(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100)),
                         CallFunc::create([&] { calledOnFrame = frame; }), nullptr));
    for (frame = 1; frame <= 30; ++frame)
        frames(1);
    EXPECT_EQ(mNode->getPositionX(), 100.0f) << "the first move ends on frame 30";
    // Goes on from 31, where the first loop left the counter, and leaves it at 60 for the single
    // step below.
    for (; frame <= 59; ++frame)
        frames(1);
    EXPECT_EQ(calledOnFrame, 0);
    EXPECT_EQ(running(), 1u);
    frames(1);
    EXPECT_EQ(calledOnFrame, 60);
    EXPECT_EQ(mNode->getPosition(), Vec2(100, 100));
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTiming, LeftOverTimeCarriesIntoTheNextAction)
{
    mNode->setPosition(0, 0);
    run(Sequence::create(DelayTime::create(0.25f), MoveBy::create(0.5f, Vec2(60, 0)), nullptr));
    // The delay uses 0.25 s of this step; the other 0.25 s must not be lost.
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(mNode->getPositionX(), 30.0f); // 0.25 s of the move's 0.5 s
    frames(1, 0.25f);
    EXPECT_EQ(mNode->getPositionX(), 60.0f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTiming, OneLongFrameRunsEveryStepOfANestedSequence)
{
    std::vector<std::string> calls;
    auto call = [&](const char* name) { return CallFunc::create([&calls, name] { calls.push_back(name); }); };
    // The parts last 0.1, 0.1 and 0.2 s, 0.4 s together, so one step of 10 s covers them all. The
    // calls must still come in written order, including those in the nested sequence and in the
    // spawn.
    run(Sequence::create(call("a"), DelayTime::create(0.1f),
                         Sequence::create(call("b"), DelayTime::create(0.1f), call("c"), nullptr),
                         Spawn::create(DelayTime::create(0.2f), call("d"), nullptr), call("e"), nullptr));
    frames(1, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTiming, ZeroSecondScaleCompletesInItsFirstStep)
{
    // There is no time to interpolate over, so the first step has to set the end values directly.
    run(ScaleTo::create(0, 0.25f, 3.0f));
    frames(1);
    EXPECT_EQ(mNode->getScaleX(), 0.25f);
    EXPECT_EQ(mNode->getScaleY(), 3.0f);
    EXPECT_EQ(running(), 0u);
}

// --- every kind ends once, exactly at its end value ---

struct EndCase {
    std::string name;
    // May be null; otherwise it runs after the common start values are set and can override them.
    std::function<void(Node*)> prepare;
    // A factory, so the action is created inside the running test and not when the cases are
    // registered.
    std::function<Action*()> make;
    std::function<std::vector<float>(const Node*)> read;
    // Compared with ==, so it has to be written with the same float arithmetic as the action's
    // result, such as 0.1f - 8.
    std::vector<float> end;
};

std::vector<float> position(const Node* n) { return {n->getPositionX(), n->getPositionY()}; }
std::vector<float> scale(const Node* n) { return {n->getScaleX(), n->getScaleY()}; }
std::vector<float> rotation(const Node* n) { return {n->getRotation()}; }
// Opacity and colour channels are at most 255, which a float holds exactly, so the conversion
// keeps the comparison exact.
std::vector<float> opacity(const Node* n) { return {static_cast<float>(n->getOpacity())}; }
std::vector<float> color(const Node* n)
{
    return {static_cast<float>(n->getColor().r), static_cast<float>(n->getColor().g), static_cast<float>(n->getColor().b)};
}
std::vector<float> visible(const Node* n) { return {n->isVisible() ? 1.0f : 0.0f}; }

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EveryActionEnds : public ActionTiming, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EveryActionEnds, OnTheFrameThatReachesItsDurationAndNeverAgain)
{
    const EndCase& c = GetParam();
    // Values such as 0.1 and 1.3 have no exact binary form, so an end value reached by adding up
    // rounded steps would tend to miss the exact comparison.
    mNode->setPosition(0.1f, 0.7f);
    mNode->setScale(1.3f);
    mNode->setRotation(10.3f);
    mNode->setOpacity(17);
    mNode->setColor(Color3B(10, 200, 30));
    if (c.prepare)
        c.prepare(mNode);
    run(c.make()); // every case lasts 0.5 s: 30 frames

    frames(29);
    // Fatal, because the later checks mean nothing if the action has already ended.
    ASSERT_EQ(running(), 1u);
    if (c.name != "Blink") { // a blink shows its original state at several moments
        EXPECT_NE(c.read(mNode), c.end) << "at its end value a frame early";
    }
    frames(1);
    EXPECT_EQ(c.read(mNode), c.end);
    EXPECT_EQ(running(), 0u);

    // Finished actions leave the node alone.
    mNode->setPosition(-5, -5);
    // These values differ from the expected ends, so an action that still wrote its end value
    // would show up.
    mNode->setScale(9);
    mNode->setRotation(-1);
    mNode->setOpacity(1);
    mNode->setColor(Color3B(1, 1, 1));
    mNode->setVisible(false);
    // Read back from the node, to be compared again after 30 more frames.
    const std::vector<float> changed = c.read(mNode);
    frames(30);
    EXPECT_EQ(c.read(mNode), changed);
}

// A new case must last 0.5 s in all and end away from where it stands on frame 29. The By kinds
// build on the start values set in the test: the scale ends at 1.3 * 2 = 2.6 and the rotation at
// 10.3 + 720, not wrapped to one turn. TintBy starts from (10, 200, 30), so green would reach -100
// and is held at 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryActionEnds,
    ::testing::Values(
        EndCase{"MoveTo", nullptr, [] { return MoveTo::create(0.5f, Vec2(33.3f, 77.7f)); }, position, {33.3f, 77.7f}},
        EndCase{"MoveBy", nullptr, [] { return MoveBy::create(0.5f, Vec2(-8, 30)); }, position, {0.1f - 8, 0.7f + 30}},
        EndCase{"JumpTo", nullptr, [] { return JumpTo::create(0.5f, Vec2(610, 730), 50, 1); }, position, {610, 730}},
        EndCase{"JumpBy", nullptr, [] { return JumpBy::create(0.5f, Vec2(10, 0), 20, 3); }, position, {0.1f + 10, 0.7f}},
        EndCase{"ScaleTo", nullptr, [] { return ScaleTo::create(0.5f, 0.725f); }, scale, {0.725f, 0.725f}},
        EndCase{"ScaleToXY", nullptr, [] { return ScaleTo::create(0.5f, -1.0f, 0.2f); }, scale, {-1.0f, 0.2f}},
        EndCase{"ScaleBy", nullptr, [] { return ScaleBy::create(0.5f, 2.0f); }, scale, {2.6f, 2.6f}},
        EndCase{"RotateTo", nullptr, [] { return RotateTo::create(0.5f, 350); }, rotation, {350}},
        EndCase{"RotateBy", nullptr, [] { return RotateBy::create(0.5f, 720); }, rotation, {10.3f + 720.0f}},
        EndCase{"FadeIn", nullptr, [] { return FadeIn::create(0.5f); }, opacity, {255}},
        EndCase{"FadeOut", nullptr, [] { return FadeOut::create(0.5f); }, opacity, {0}},
        EndCase{"FadeTo", nullptr, [] { return FadeTo::create(0.5f, 165); }, opacity, {165}},
        EndCase{"TintTo", nullptr, [] { return TintTo::create(0.5f, 255, 0, 128); }, color, {255, 0, 128}},
        EndCase{"TintBy", nullptr, [] { return TintBy::create(0.5f, 100, -300, 5); }, color, {110, 0, 35}},
        EndCase{"Blink", nullptr, [] { return Blink::create(0.5f, 3); }, visible, {1}},
        EndCase{"EasedSequence", nullptr,
                [] {
                    // Ends exactly where it began, so only the frame before the end shows that it
                    // moved at all.
                    return EaseInOut::create(Sequence::create(MoveTo::create(0.25f, Vec2(0.1f, 10)),
                                                              MoveTo::create(0.25f, Vec2(0.1f, 0.7f)), nullptr),
                                             2.0f);
                },
                position, {0.1f, 0.7f}},
        EndCase{"HideThenShowAfterDelay",
                [](Node* n) { n->setVisible(false); },
                [] { return Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create(), nullptr); },
                visible, {1}}),
    [](const auto& info) { return info.param.name; });

// --- repeats ---

TEST_F(ActionTiming, RepeatRunsExactlyItsCountEvenWhenOneFrameSpansSeveralCycles)
{
    int calls = 0;
    run(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }), nullptr), 5));
    // 0.35 s holds three cycles of 0.1 s and leaves 0.05 s in the fourth. The 10 s step then has
    // room for a hundred cycles but may run just the remaining two.
    frames(1, 0.35f);
    EXPECT_EQ(calls, 3);
    frames(1, 10.0f);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTiming, RepeatedMovesRestartFromWhereTheNodeStands)
{
    mNode->setPosition(0, 0);
    run(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 4));
    // Two and a half cycles of 10 units give 25. Each cycle starts from the position the last one
    // left, not from the first start.
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(mNode->getPositionX(), 25.0f);
    frames(1, 1.0f);
    EXPECT_EQ(mNode->getPositionX(), 40.0f);
}

TEST_F(ActionTiming, DamageShakeReturnsToItsStartAfterFourCycles)
{
    mNode->setPosition(200, 300);
    run(Repeat::create(Sequence::create(MoveBy::create(0.05f, Vec2(8, 0)), MoveBy::create(0.05f, Vec2(-8, 0)), nullptr), 4));
    // A cycle is 0.1 s, 6 frames, and four take 24, so frame 23 is the last one still running.
    frames(23);
    EXPECT_EQ(running(), 1u);
    frames(1);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(mNode->getPosition(), Vec2(200, 300));
}

TEST_F(ActionTiming, RepeatOfTheLargestCountKeepsCycling)
{
    auto* repeat = Repeat::create(Sequence::create(DelayTime::create(1.5f), FadeOut::create(0.2f), DelayTime::create(0.1f),
                                                   FadeIn::create(0.2f), nullptr),
                                  4294967295u);
    EXPECT_GT(repeat->getDuration(), 8.0e9);
    run(repeat);
    frames(60 * 100 + 6); // 50 cycles of 2 s and 0.1 s into the 51st
    EXPECT_EQ(running(), 1u);
    EXPECT_EQ(mNode->getOpacity(), 255);
    frames(100);          // 1.77 s into the cycle: faded out
    EXPECT_EQ(mNode->getOpacity(), 0);
}

TEST_F(ActionTiming, RepeatForeverOfAnInstantScaleRunsEachCycle)
{
    int cycles = 0;
    // The zero-second scale sits inside an endless repeat, so it must finish in each cycle without
    // holding up or ending the loop.
    run(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.0f), ScaleTo::create(0, 0.5f),
                                               CallFunc::create([&] { ++cycles; }), nullptr)));
    frames(30);
    EXPECT_EQ(cycles, 1);
    EXPECT_FLOAT_EQ(mNode->getScale(), 0.5f); // the next cycle has just begun
    // 2 s holds four more cycles of 0.5 s, which makes five.
    frames(1, 2.0f);
    EXPECT_EQ(cycles, 5);
    EXPECT_EQ(running(), 1u);
}

TEST_F(ActionTiming, NumbersThatBounceAreRemovedAfterNineTenths)
{
    Node* parent = Node::create();
    parent->addChild(mNode);
    // 0.2 + 0.5 + 0.2 s is 0.9 s, 54 frames; the removal takes no time and falls into frame 54.
    run(Sequence::create(MoveBy::create(0.2f, Vec2(0, 30)), EaseBounceOut::create(MoveBy::create(0.5f, Vec2(0, -30))),
                         FadeOut::create(0.2f), RemoveSelf::create(), nullptr));
    frames(53);
    EXPECT_EQ(mNode->getParent(), parent);
    frames(1);
    EXPECT_EQ(mNode->getParent(), nullptr);
    EXPECT_EQ(mNode->getOpacity(), 0);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTiming, ReverseOfASequenceUndoesItInTheOtherOrder)
{
    mNode->setPosition(0, 0);
    auto* there = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), ScaleBy::create(0.1f, 2.0f), RotateBy::create(0.1f, 90),
                                   nullptr);
    // The reverse turns by -90, then halves the scale, then moves by -10.
    Sequence* back = there->reverse();
    ASSERT_NE(back, nullptr);
    run(Sequence::create(there, back, nullptr));
    // Both ways together take 0.6 s, so one step of 1 s covers them.
    frames(1, 1.0f);
    EXPECT_EQ(mNode->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(mNode->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(mNode->getRotation(), 0.0f);
    // A move to a fixed point does not say where it came from, so there is nothing to reverse and
    // the result is null.
    EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
}

} // namespace
