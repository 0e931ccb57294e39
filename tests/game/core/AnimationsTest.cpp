// Every shared animation run on a node of a running scene, frame by frame through the
// Director: still under way one frame before its end, at its end state one frame after.
#include "Animations.h"

#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

using engine::Node;
using engine::Vec2;

namespace {

// Runs each action builder of Animations on one plain node and compares the node with the expected
// figures. The fixture puts that node in a running scene, and frames() is the one way time passes,
// in steps of a 60th of a second. Builder cases are played to one frame short of their end and
// then just past it, pulse cases over three full cycles. The last test follows the coin spin from
// picture files through the AnimationCache to the width a sprite shows. The node is retained by
// the fixture, so it can still be read after an action has taken it out of the scene.
constexpr float kFrame = 1.0f / 60.0f;
const Vec2 kStart(100, 200);

class AnimationsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order counts: the scene is handed to the Director and given one frame before the
        // node joins it, so the first loop's own work is over when a test starts its action.
        auto* director = engine::Director::getInstance();
        director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        mScene = engine::Scene::create();
        director->runWithScene(mScene);
        frames(1);
        mNode = Node::create();
        mNode->retain(); // kept to read it after its removal
        mNode->setPosition(kStart);
        mScene->addChild(mNode);
    }
    // The random source is put back because a test swaps it for a fixed one. The Director is
    // purged while the fixture still holds the node, and the release that balances the retain in
    // SetUp comes last.
    void TearDown() override
    {
        engine::resetRandomSource();
        engine::Director::getInstance()->purge();
        mNode->release();
    }
    // Counts whole frames. A count of zero or less runs nothing, so a middle look that falls on
    // the last frame before the end needs no special case.
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
    }
    // Frames until a duration has passed (the frame that reaches it included).
    static int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-3)); }

    // Not retained here, so it is good only until the Director is purged.
    engine::Scene* mScene = nullptr;
    Node* mNode = nullptr;
};

// The defaults describe a node that moved and changed nothing else, so a case lists only the
// leading fields it needs. For example { kStart, 1, 0, true } means back at the start, scale 1,
// faded out and removed.
struct EndState {
    Vec2 position;
    float scale = 1;
    int opacity = 255;
    bool removed = false;
    bool visible = true;
};

struct BuilderCase {
    // Also becomes the end of the test's name, so GoogleTest needs it unique in the list and made
    // of letters, digits or underscores.
    const char* name;
    // A function and not a finished action, so that the action is made inside the test body, after
    // the scene is up and the random source is fixed.
    std::function<engine::ActionInterval*()> build;
    // In seconds. It is checked against the action's own figure and also decides how many frames
    // are run.
    double duration;
    EndState end;
    // Fade-in cases start at 0. From 255 they would match their end opacity at once and the look a
    // frame early would fail.
    int startOpacity = 255;
    bool startHidden = false;
    // A look in the middle: seconds after the start and what must hold then.
    std::optional<std::pair<double, std::function<void(Node*)>>> middle = std::nullopt;
};

// GoogleTest finds this by its name and argument type, and prints the case's name in failure
// messages in place of its raw bytes.
void PrintTo(const BuilderCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnimationsEnd : public AnimationsFixture, public ::testing::WithParamInterface<BuilderCase> { };

// True only when all five properties match together. Position and scale get a small tolerance
// because they are floats moved in steps, while opacity, removal and visibility must match
// exactly.
bool atEnd(const Node* node, const EndState& end)
{
    return node->getPosition().distance(end.position) < 0.01f && std::fabs(node->getScale() - end.scale) < 1e-4f
        && node->getOpacity() == end.opacity && (node->getParent() == nullptr) == end.removed
        && node->isVisible() == end.visible;
}

// ArrowUp as an example: 1.0 s is 60 frames, and the middle look comes after 30. Another 29 bring
// it to frame 59, where it must still be running, and two more to frame 61, where it must be over.
TEST_P(AnimationsEnd, LastsItsDurationAndEndsInItsEndState)
{
    const BuilderCase& c = GetParam();
    engine::setRandomSource([] { return 45u; }); // a coin's wait: 45 % 31 = 14 steps of 0.01 s
    // Set before the action is built and run, so the action meets the node in the state the case
    // asks for.
    mNode->setOpacity(static_cast<uint8_t>(c.startOpacity));
    mNode->setVisible(!c.startHidden);
    engine::ActionInterval* action = c.build();
    EXPECT_NEAR(action->getDuration(), c.duration, 1e-5);
    mNode->runAction(action);

    // framesFor rounds up: 0.02 s is 1.2 frames and gives 2, 1.64 s is 98.4 and gives 99. The
    // small amount it takes off first keeps a product a hair above a whole number, such as
    // 18.0000001, from costing an extra frame.
    const int end = framesFor(c.duration);
    int passed = 0;
    if (c.middle) {
        const int middle = framesFor(c.middle->first);
        frames(middle);
        // The frames spent on the middle look are taken off the rest, so the end checks fall on
        // the same frames with or without it.
        passed = middle;
        c.middle->second(mNode);
    }
    frames(end - 1 - passed);
    EXPECT_NE(mNode->getParent(), nullptr) << "removed a frame early";
    // For a node that ends removed, the parent check above already shows the action has not
    // finished, since its end state includes having no parent.
    if (!c.end.removed) {
        EXPECT_EQ(mNode->getNumberOfRunningActions(), 1u) << "ended a frame early";
        EXPECT_FALSE(atEnd(mNode, c.end)) << "at its end a frame early";
    }
    // One frame reaches the duration and one goes past it, so the finished action has also left
    // the node's list of running actions.
    frames(2);
    EXPECT_EQ(mNode->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(mNode->getPositionX(), c.end.position.x, 0.01f);
    EXPECT_NEAR(mNode->getPositionY(), c.end.position.y, 0.01f);
    EXPECT_FLOAT_EQ(mNode->getScale(), c.end.scale);
    EXPECT_EQ(mNode->getOpacity(), c.end.opacity);
    EXPECT_EQ(mNode->getParent() == nullptr, c.end.removed);
    EXPECT_EQ(mNode->isVisible(), c.end.visible);
}

// Gives an end position as an offset from the start, so at(0, 30) is (100, 230).
Vec2 at(float dx, float dy)
{
    return kStart + Vec2(dx, dy);
}

// The height is captured by value because the check runs long after this call has returned. Half a
// unit of slack covers a look that falls on a whole frame and not on the exact time.
auto yIs(float y)
{
    return [y](Node* node) { EXPECT_NEAR(node->getPositionY(), y, 0.5f); };
}

auto hidden()
{
    return [](Node* node) { EXPECT_FALSE(node->isVisible()); };
}

// Some figures hang together. AbilityNameThird lasts 0.8 s longer than AbilityNameFirst, and its
// look at 0.78 s finds it still hidden, just before that extra time is up. CoinFlightNowhere has
// no distance to cover, so only the wait of 0.14 s is left. OpeningText ends at (320, 568), the
// middle of the 640 x 1136 design size, wherever it started.
INSTANTIATE_TEST_SUITE_P(Builders, AnimationsEnd,
    ::testing::Values(BuilderCase { "RunForwardSlow", [] { return Animations::charaRunningAction(true, true); }, 0.05,
                          { at(80, 0) } },
        BuilderCase {
            "RunBackFast", [] { return Animations::charaRunningAction(false, false); }, 0.02, { at(-80, 0) } },
        BuilderCase { "Appearance", [] { return Animations::charaAppearanceAction(true); }, 0.3, { at(320, 0) } },
        BuilderCase {
            "AppearanceFight", [] { return Animations::charaAppearanceFightAction(false); }, 0.3, { at(-480, 0) } },
        BuilderCase { "Damage", [] { return Animations::charaDamageAction(); }, 0.4, { kStart }, 255, false,
            std::make_pair(0.05, [](Node* n) { EXPECT_NEAR(n->getPositionX(), 108, 0.5f); }) },
        BuilderCase { "HpValueBounce", [] { return Animations::hpValueAction(true); }, 0.9, { kStart, 1, 0, true }, 255,
            false, std::make_pair(0.2, yIs(230)) },
        BuilderCase { "HpValueRise", [] { return Animations::hpValueAction(false); }, 1.0, { at(0, 30), 1, 0, true },
            255, false, std::make_pair(0.5, yIs(200)) },
        BuilderCase { "CommentBox", [] { return Animations::commentBoxAction(); }, 1.5, { kStart, 1, 255, true } },
        BuilderCase { "FeverText", [] { return Animations::feverTextAction(); }, 7.5, { kStart, 1, 255, true } },
        BuilderCase { "FeverBGIn", [] { return Animations::feverBGAction(true); }, 3.0, { kStart, 1, 255 }, 0 },
        BuilderCase { "FeverBGOut", [] { return Animations::feverBGAction(false); }, 3.0, { kStart, 1, 0, true } },
        BuilderCase { "ArrowUp", [] { return Animations::bdIconArrowAction(true); }, 1.0, { kStart }, 255, false,
            std::make_pair(0.5, yIs(210)) },
        BuilderCase { "ArrowDown", [] { return Animations::bdIconArrowAction(false); }, 1.0, { kStart }, 255, false,
            std::make_pair(0.5, yIs(190)) },
        // Distance 500: a flight of 1.5 s after the wait of 0.14 s.
        BuilderCase { "CoinFlight", [] { return Animations::coinMoveAction(kStart, Vec2(400, 600)); }, 1.64,
            { Vec2(400, 600), 1, 255, true }, 255, false,
            std::make_pair(0.13, [](Node* n) { EXPECT_EQ(n->getPosition(), kStart); }) },
        BuilderCase { "CoinFlightNowhere", [] { return Animations::coinMoveAction(kStart, kStart); }, 0.14,
            { kStart, 1, 255, true } },
        BuilderCase { "AbilityNameFirst", [] { return Animations::abilityNameAction(0); }, 1.0,
            { at(0, 52), 1, 255, true }, 255, true, std::make_pair(0.1, [](Node* n) { EXPECT_TRUE(n->isVisible()); }) },
        BuilderCase { "AbilityNameThird", [] { return Animations::abilityNameAction(2); }, 1.8,
            { at(0, 52), 1, 255, true }, 255, true, std::make_pair(0.78, hidden()) },
        BuilderCase { "SkillFrameUp", [] { return Animations::skillCharaFrameAction(true); }, 0.3, { at(0, 95) } },
        BuilderCase { "SkillFrameDown", [] { return Animations::skillCharaFrameAction(false); }, 0.3, { at(0, -95) } },
        BuilderCase { "DropIcon", [] { return Animations::dropIconAction(); }, 2.8, { at(0, 20), 1, 0, true }, 255,
            true, std::make_pair(1.95, hidden()) },
        BuilderCase { "OpeningText", [] { return Animations::openingTextAction(); }, 10.0, { Vec2(320, 568) } },
        BuilderCase { "LevelUp", [] { return Animations::levelUpAction(); }, 0.5, { at(0, 20), 1, 0, true }, 0, false,
            std::make_pair(0.25, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }) },
        BuilderCase { "StageClear", [] { return Animations::stageClearAction(); }, 0.35, { at(0, 20), 1, 255 }, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

struct PulseCase {
    const char* name;
    std::function<engine::ActionInterval*()> build;
    // Seconds from one snap back to the next.
    double cycle;
    // The scale the node returns to at the start of a cycle, 0.5 for the battle target.
    float full;
};

void PrintTo(const PulseCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnimationsPulse : public AnimationsFixture, public ::testing::WithParamInterface<PulseCase> { };

// With a cycle of 60 frames the looks come at frames 59 and 61, then 119 and 121, then 179 and
// 181. Each round adds 2 and then 58 frames, so it starts exactly one frame before a cycle ends.
TEST_P(AnimationsPulse, ShrinksToNothingThenSnapsBackForever)
{
    const PulseCase& c = GetParam();
    mNode->runAction(c.build());
    const int cycle = framesFor(c.cycle);
    frames(cycle - 1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A steady shrink leaves a 60th of the scale one frame before the end of a 60-frame cycle,
        // about 0.017, well under the limit. One frame into the next cycle it is about 0.98, above
        // the 0.9 asked for below.
        EXPECT_LT(mNode->getScale(), 0.05f) << "not near 0 a frame before the end of a cycle";
        frames(2);
        EXPECT_GT(mNode->getScale(), 0.9f * c.full) << "not back a frame after the end of a cycle";
        EXPECT_LE(mNode->getScale(), c.full);
        frames(cycle - 2);
    }
    // A repeating action has no end state, so the test closes by checking that it still runs and
    // has not removed its node.
    EXPECT_EQ(mNode->getNumberOfRunningActions(), 1u);
    EXPECT_NE(mNode->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, AnimationsPulse,
    ::testing::Values(PulseCase { "Tutorial", [] { return Animations::tutorialTargetAction(); }, 1.0, 1.0f },
        PulseCase { "Battle", [] { return Animations::battleTargetAction(); }, 0.5, 0.5f }),
    [](const auto& info) { return std::string(info.param.name); });

// The pictures are 11 to 19 wide, one width for each frame, so the width of the sprite tells which
// frame is showing. Both coins must point to the same cached Animation object, not to two equal
// ones.
TEST_F(AnimationsFixture, CoinSpinIsBuiltOnceFromItsNinePicturesAndShared)
{
    testsupport::TempDir dir("coin");
    auto* files = engine::FileUtils::getInstance();
    // Back to no search paths however the test ends, an ASSERT included.
    struct SearchPathsCleared {
        ~SearchPathsCleared() { engine::FileUtils::getInstance()->setSearchPaths({}); }
    } cleared;
    files->setSearchPaths({ dir.path() + "/" });
    std::filesystem::create_directories(dir.file("coin"));
    for (int i = 1; i <= 9; ++i)
        testpng::writePng(dir.file("coin/stage_drop_coin_" + std::to_string(i) + ".png"), 10 + i, 10);
    // At 40 wide it matches none of the nine frames, so a sprite whose picture never changed would
    // be noticed.
    testpng::writePng(dir.file("still.png"), 40, 40);
    // An animation cached by an earlier test would be handed back as it is, and the pictures
    // written here would not be read.
    engine::AnimationCache::getInstance()->removeAnimation("coinAnimation");

    auto* first = dynamic_cast<engine::RepeatForever*>(Animations::coinAnimation());
    ASSERT_NE(first, nullptr);
    auto* animate = dynamic_cast<engine::Animate*>(first->getInnerAction());
    ASSERT_NE(animate, nullptr);
    engine::Animation* animation = animate->getAnimation();
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("coinAnimation"), animation);
    EXPECT_EQ(animation->getFrames().size(), 9u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.05f);
    EXPECT_TRUE(animation->getRestoreOriginalFrame());

    // The second coin takes the cached animation: no picture is read again.
    std::filesystem::remove_all(dir.file("coin"));
    auto* second = dynamic_cast<engine::RepeatForever*>(Animations::coinAnimation());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Animate*>(second->getInnerAction())->getAnimation(), animation);
    EXPECT_EQ(animation->getFrames().size(), 9u);

    // The spin goes round the nine frames and starts over.
    engine::Sprite* coin = engine::Sprite::create(dir.file("still.png"));
    mScene->addChild(coin);
    coin->runAction(first);
    const auto shown = [&] { return coin->getContentSize().width; };
    frames(1); // 0.017 s: the first frame
    EXPECT_FLOAT_EQ(shown(), 11);
    // 26 frames in all are 0.433 s. At 0.05 s a frame that is 8.67 frames, so eight are over and
    // the ninth shows. Three more frames pass 0.45 s, where the round of nine ends.
    frames(25); // 0.433 s: the ninth
    EXPECT_FLOAT_EQ(shown(), 19);
    frames(3); // 0.483 s: the first again
    EXPECT_FLOAT_EQ(shown(), 11) << "did not start over after nine frames";
    EXPECT_EQ(coin->getNumberOfRunningActions(), 1u);
    files->setSearchPaths({});
}

} // namespace
