// The script runner: its grammar, and a script played into a running application.
#include "ScriptRunner.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/HeadlessFrameSource.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HarnessTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Kind = ScriptRunner::Step::Kind;

// Comments and blank lines yield no step but still count as lines; a carriage return and blanks
// around a step are dropped.
TEST(ScriptRunnerParse, ReadsEveryStepWithItsArguments)
{
    auto steps = ScriptRunner::parse("# demo\n"
                                     "wait 1.5\n"
                                     "\n"
                                     "tap 320 568\r\n"
                                     "tap-node ResManage/AgreementLayer/yes\n"
                                     "  drag 10 20 30 40 0.25  \n"
                                     "background\n"
                                     "foreground\n"
                                     "screenshot out/opening.png\n");
    // The checks below dereference the result, so a failed parse has to end the test here.
    ASSERT_TRUE(steps);
    // Nine lines less the comment and the blank one leave seven steps.
    ASSERT_EQ(steps->size(), 7u);
    const std::vector<Kind> kinds { Kind::WAIT, Kind::TAP, Kind::TAP_NODE, Kind::DRAG,
                                    Kind::BACKGROUND, Kind::FOREGROUND, Kind::SCREENSHOT };
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ((*steps)[i].kind, kinds[i]) << i;
    EXPECT_EQ((*steps)[0].numbers, std::vector<double> { 1.5 });
    EXPECT_EQ((*steps)[0].line, 2);
    EXPECT_EQ((*steps)[1].numbers, (std::vector<double> { 320, 568 }));
    EXPECT_EQ((*steps)[2].text, "ResManage/AgreementLayer/yes");
    EXPECT_EQ((*steps)[3].numbers, (std::vector<double> { 10, 20, 30, 40, 0.25 }));
    EXPECT_EQ((*steps)[3].line, 6);
    EXPECT_EQ((*steps)[6].text, "out/opening.png");
}

TEST(ScriptRunnerParse, RejectsMalformedLinesNamingTheLine)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        { "jump 1", "line 1: unknown step \"jump\"" },
        { "wait 1\nwait", "line 2: wait takes 1 argument(s)" },
        { "wait soon", "line 1: \"soon\" is not a number" },
        { "wait -1", "line 1: a duration cannot be negative" },
        { "tap 1", "line 1: tap takes 2 argument(s)" },
        { "tap 1 2 3", "line 1: tap takes 2 argument(s)" },
        { "tap 1 nan", "line 1: \"nan\" is not a number" },
        { "tap-node", "line 1: tap-node takes 1 argument(s)" },
        { "drag 1 2 3 4 -0.5", "line 1: a duration cannot be negative" },
        { "\n\nbackground now", "line 3: background takes 0 argument(s)" },
        { "screenshot a.png b.png", "line 1: screenshot takes 1 argument(s)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        EXPECT_FALSE(ScriptRunner::parse(c.script, &error));
        EXPECT_EQ(error, c.error);
    }
}

// A file that cannot be opened gives no steps and an error with its path, without a line number.
TEST(ScriptRunnerParse, LoadReportsAFileThatCannotBeRead)
{
    std::string error;
    EXPECT_FALSE(ScriptRunner::load("/nonexistent/brightmoor.script", &error));
    EXPECT_EQ(error, "cannot read /nonexistent/brightmoor.script");
}

// What reached the game: touches with the frame they arrived in, and the lifecycle hooks.
struct Record {
    std::vector<std::string> events;
    // Scheduler ticks so far. Touches and hooks are noted before the tick of their own frame, so
    // something that happens in the first frame is stamped 0.
    int frame = 0;
};
// Global because the harness creates the application out of the tests' reach. Each play test
// resets it before its script starts, or events of the previous test would be compared too.
Record gRecord;

// A game with one scene: a root layer that notes each touch it gets, and child nodes placed to be
// free, covered, shaded or hidden. The expected coordinates in the tests follow from the positions
// and sizes set here.
class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override
    {
        auto* director = engine::Director::getInstance();
        // A view that is already there is kept; a new one is made when the director has none.
        if (!director->getOpenGLView())
            director->setOpenGLView(engine::GLViewImpl::create("script"));
        // The frame numbers in the tests rest on this rate: wait 0.5 is 30 frames, wait 0.1 is 6.
        director->setAnimationInterval(1.0 / 60);
        director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        auto* scene = engine::Scene::create();
        auto* layer = engine::Layer::create();
        auto* target = engine::Layer::create();
        // With its position at (200, 300), this size puts the middle at (250, 325), where tap-node
        // presses.
        target->setContentSize(engine::Size(100, 50));
        target->setPosition(200, 300);
        layer->addChild(target, 0, "target");
        // One node under a picture drawn after it that takes touches, one hidden: no player can
        // press them. One more under a shade that takes none: a finger presses through it.
        auto* under = engine::Layer::create();
        // The middle is at (250, 625), inside the cover, which spans (200, 550) to (400, 750) and
        // is drawn later because of its z of 1.
        under->setContentSize(engine::Size(100, 50));
        under->setPosition(200, 600);
        layer->addChild(under, 0, "under");
        auto* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), 200, 200);
        cover->setPosition(200, 550);
        auto* swallow = engine::EventListenerTouchOneByOne::create();
        // A touch the cover claims goes no further, so the node below it counts as out of reach.
        swallow->setSwallowTouches(true);
        // Claims touches inside its own square and refuses the rest, which go on to the root
        // layer's listener. The middle of "under" is (50, 75) in the cover's space and is claimed;
        // the middle of "target" is (50, -225) and is not.
        swallow->onTouchBegan = [cover](engine::Touch* touch, engine::Event*) {
            return engine::Rect(0, 0, 200, 200).containsPoint(cover->convertToNodeSpace(touch->getLocation()));
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, cover);
        layer->addChild(cover, 1, "cover");
        auto* through = engine::Layer::create();
        // The middle is at (250, 125), inside the shade from (150, 50) to (350, 250). The shade
        // has no listener, so the press still counts.
        through->setContentSize(engine::Size(100, 50));
        through->setPosition(200, 100);
        layer->addChild(through, 0, "through");
        auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), 200, 200);
        shade->setPosition(150, 50);
        layer->addChild(shade, 1, "shade");
        auto* hidden = engine::Layer::create();
        hidden->setContentSize(engine::Size(100, 50));
        hidden->setPosition(200, 900);
        // The node lies in the open, so being invisible is the one reason a tap on it fails.
        hidden->setVisible(false);
        layer->addChild(hidden, 0, "hidden");
        scene->addChild(layer, 0, "root");
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Captures nothing and is copied into each callback below, so the callbacks stay valid
        // after this method returns.
        auto note = [](const char* phase, engine::Touch* touch) {
            engine::Vec2 at = touch->getLocation();
            gRecord.events.push_back(std::to_string(gRecord.frame) + " " + phase + " " + std::to_string(int(at.x))
                                     + "," + std::to_string(int(at.y)));
        };
        // Claims wherever the touch lands; without the claim the moves and the end would not be
        // delivered to this listener.
        listener->onTouchBegan = [note](engine::Touch* t, engine::Event*) { note("began", t); return true; };
        listener->onTouchMoved = [note](engine::Touch* t, engine::Event*) { note("moved", t); };
        listener->onTouchEnded = [note](engine::Touch* t, engine::Event*) { note("ended", t); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
        // Runs once per scheduler tick, so the count stands still while the director's animation
        // is stopped.
        layer->schedule([](float) { ++gRecord.frame; }, "count");
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override
    {
        gRecord.events.push_back(std::to_string(gRecord.frame) + " background");
        // Without this the frames would go on while the game is away, and the frame count with
        // them.
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override
    {
        gRecord.events.push_back(std::to_string(gRecord.frame) + " foreground");
        engine::Director::getInstance()->startAnimation();
    }
};

class ScriptRunnerPlay : public engine::testing::HarnessTest {
protected:
    // The harness calls this to get its application, so each play test runs against the scene
    // built above.
    std::unique_ptr<engine::Application> createApplication() override { return std::make_unique<RecordingApp>(); }

    // Plays the script as the program's loop does (frames also while the game is away);
    // the number of frame-source calls until it stopped the run.
    int play(const std::string& script, ScriptRunner** out = nullptr)
    {
        auto steps = ScriptRunner::parse(script);
        EXPECT_TRUE(steps);
        auto runner = std::make_unique<ScriptRunner>(std::make_unique<engine::HeadlessFrameSource>(),
                                                     std::move(*steps), true);
        // Taken before the move below hands the runner to the application. The pointer is for
        // reading results while the application still holds its frame source.
        if (out)
            *out = runner.get();
        auto* app = engine::Application::getInstance();
        app->setFrameSource(std::move(runner));
        int calls = 0;
        // The limit ends a script that never finishes, so it fails its checks instead of hanging.
        // The last call, which returns false, is not counted.
        while (calls < 10000 && app->stepFrame())
            ++calls;
        return calls;
    }
};

// Touches must not share a frame: a tap takes two, one for the press and one for the release.
TEST_F(ScriptRunnerPlay, TouchesArriveOnePhasePerFrameAfterTheWaits)
{
    gRecord = {};
    ScriptRunner* runner = nullptr;
    // The drag lasts 0.05 s, three frames at 60 per second, so each move covers a third of the
    // way: from (10, 20) by 20 on both axes to (30, 40), (50, 60) and (70, 80). The release then
    // repeats the end point.
    play("wait 0.5\n"
         "tap 100 200\n"
         "drag 10 20 70 80 0.05\n"
         "tap-node root/target\n"
         "tap-node root/missing\n",
         &runner);
    // 30 frames of waiting; every touch phase then takes a frame of its own.
    const std::vector<std::string> expected {
        "30 began 100,200", "31 ended 100,200",
        "32 began 10,20", "33 moved 30,40", "34 moved 50,60", "35 moved 70,80", "36 ended 70,80",
        "37 began 250,325", "38 ended 250,325",
    };
    EXPECT_EQ(gRecord.events, expected);
    ASSERT_NE(runner, nullptr);
    // The missing node does not stop the run; the script still reaches its end.
    EXPECT_TRUE(runner->isFinished());
    EXPECT_EQ(runner->getFailures(), 1) << "the missing node counts as a failed step";
}

// Failed taps send no touch and use up no frame: after two of them the first good tap still begins
// in frame 0.
TEST_F(ScriptRunnerPlay, TapNodeOnlyWhereAPlayerCouldPress)
{
    gRecord = {};
    ScriptRunner* runner = nullptr;
    play("tap-node root/under\ntap-node root/hidden\ntap-node root/through\ntap-node root/target\n", &runner);
    EXPECT_EQ(gRecord.events,
        (std::vector<std::string> { "0 began 250,125", "1 ended 250,125", "2 began 250,325", "3 ended 250,325" }));
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->getFailures(), 2);
    // The message gives the script line, the point that was tried and the node in the way. The
    // point is the middle of the node, (200 + 50, 600 + 25).
    EXPECT_TRUE(logContains("line 1: cannot tap root/under: covered at (250, 625) by root/cover"));
    EXPECT_TRUE(logContains("line 2: cannot tap root/hidden: hidden"));
}

TEST_F(ScriptRunnerPlay, TimePassesWhileTheGameIsAwayAndTheHooksRunInOrder)
{
    gRecord = {};
    // The hook for going away is noted after 6 ticks and that frame still ticks, so the return is
    // stamped 7. The second of waiting between them adds none.
    int calls = play("wait 0.1\nbackground\nwait 1\nforeground\nwait 0.1\n");
    // The step's own frame still runs (the hook comes between the frame source and the frame);
    // after it none runs while the game is away, but the script's clock goes on.
    EXPECT_EQ(gRecord.events, (std::vector<std::string> { "6 background", "7 foreground" }));
    // Seven ticks up to the pause and five after the return.
    EXPECT_EQ(gRecord.frame, 12);
    // The waits alone need 6, 60 and 6 calls. Reaching that sum shows the frame source was asked
    // while the game was away too.
    EXPECT_GE(calls, 6 + 60 + 6);
}

// One picture goes to a folder that exists and one to a folder that does not; the second counts as
// a failed step and leaves the first untouched.
TEST_F(ScriptRunnerPlay, ScreenshotStepWritesThePicture)
{
    gRecord = {};
    const std::string path = writablePath() + "shot.png";
    ScriptRunner* runner = nullptr;
    // The short wait lets some frames run before the first picture is taken.
    play("wait 0.1\nscreenshot " + path + "\nscreenshot /nonexistent/dir/shot.png\n", &runner);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->getFailures(), 1);
}

} // namespace
