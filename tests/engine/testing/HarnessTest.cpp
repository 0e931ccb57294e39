// The harness driving a small application: time, touches, background tasks, lookups.
#include "ProbeApp.h"
#include "ProbeLayer.h"

#include "engine/base/TaskQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HarnessTest.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"

#include <gtest/gtest-spi.h>

#include <future>
#include <thread>

using engine::Touch;

namespace {

// Binds a listener that claims and swallows every touch, as a popup's layer does; `took`
// counts the touches it claimed.
template <typename N> N* swallowing(N* node, int* took = nullptr)
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // `took` is captured by value and may be null when a caller needs only the cover. A counter it
    // points to must outlive the listener.
    listener->onTouchBegan = [took](engine::Touch*, engine::Event*) {
        if (took)
            ++*took;
        // Returning true claims the touch. Together with the swallow flag, this keeps it from the
        // listeners behind this one.
        return true;
    };
    // Tying the listener to the node makes touch order follow draw order, so a node drawn over the
    // target hears the touch before the target does.
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return node;
}

// A plain rectangle with no listener, positioned by its bottom-left corner: `block(90, 190, 80,
// 60)` spans x 90 to 170 and y 190 to 250, which takes in the target's centre at (125, 220).
engine::LayerColor* block(float x, float y, float width, float height)
{
    auto* picture = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), width, height);
    picture->setPosition(x, y);
    return picture;
}

// Each test runs against its own ProbeApp. The helpers look the layer and the frame counter up
// afresh on every call rather than keeping pointers.
class HarnessProbe : public engine::testing::HarnessTest {
protected:
    std::unique_ptr<engine::Application> createApplication() override { return std::make_unique<ProbeApp>(); }

    // Null when the path finds nothing or finds a node of another class, which is why the first
    // test asserts on it before anything else.
    ProbeLayer* probe() { return dynamic_cast<ProbeLayer*>(find("ProbeLayer[0]")); }
    // The same counter that ProbeLayer stamps on each touch it hears, so the two can be compared
    // directly.
    uint64_t totalFrames() const { return engine::Director::getInstance()->getTotalFrames(); }
};

TEST_F(HarnessProbe, StartsWithAFreshWritableDirectory)
{
    ASSERT_NE(probe(), nullptr);
    EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), writablePath());
    EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(writablePath()));
}

struct AdvanceCase {
    std::vector<double> steps;
    // The total over all the steps, not the count for each one.
    int frames;
};

TEST_F(HarnessProbe, AdvanceRunsOneFramePerSixtiethOfASecond)
{
    // The cases share one clock, so each must end on a frame boundary for the next to start even.
    // The last passes 0.02 s: one frame at 0.0167 s, with about 0.0033 s left over.
    const AdvanceCase cases[] = {
        {{1.0}, 60},
        {{0.5}, 30},
        {{1.0 / 60}, 1},
        {{0.0}, 0},
        {std::vector<double>(100, 0.01), 60}, // kept in double: no frame lost or gained
        {{0.005, 0.005, 0.005, 0.005}, 1},    // last: it leaves the clock between frames
    };
    for (const auto& c : cases) {
        // Three counts must agree: what `advance` returns, the director's own counter and the
        // updates that reached the layer. A frame that is counted but never delivered would show
        // up here.
        const uint64_t before = totalFrames();
        const int updatesBefore = probe()->updates();
        int run = 0;
        for (double s : c.steps)
            run += advance(s);
        EXPECT_EQ(run, c.frames) << c.steps.size() << " steps of " << c.steps[0];
        EXPECT_EQ(totalFrames() - before, static_cast<uint64_t>(c.frames));
        EXPECT_EQ(probe()->updates() - updatesBefore, c.frames);
    }
}

TEST_F(HarnessProbe, StoppedFrameLoopPassesNoFrame)
{
    const int updates = probe()->updates();
    engine::Director::getInstance()->stopAnimation();
    // With the loop stopped, both ways of passing time return zero instead of waiting for frames
    // that cannot come.
    EXPECT_EQ(advance(1.0), 0);
    EXPECT_EQ(frames(5), 0);
    EXPECT_EQ(probe()->updates(), updates);
    engine::Director::getInstance()->startAnimation();
    // Exactly five frames run, not 65: the second asked for while the loop was stopped is not made
    // up afterwards.
    EXPECT_EQ(frames(5), 5);
    EXPECT_EQ(probe()->updates(), updates + 5);
}

TEST_F(HarnessProbe, TapIsABeganThenAnEndedInTheNextFrame)
{
    ASSERT_TRUE(tap("ProbeLayer[0]/target"));
    // A reference to the layer's own record, so it also shows touches heard later.
    const auto& heard = probe()->heard();
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].phase, Touch::Phase::BEGAN);
    EXPECT_EQ(heard[1].phase, Touch::Phase::ENDED);
    EXPECT_EQ(heard[1].frame, heard[0].frame + 1);
    // The target's centre: (100, 200) + (50, 40) / 2.
    for (const auto& h : heard) {
        EXPECT_FLOAT_EQ(h.location.x, 125);
        EXPECT_FLOAT_EQ(h.location.y, 220);
    }
}

TEST_F(HarnessProbe, TapOnAMissingNodeFailsWithoutTouching)
{
    // Starts true, so the check for false below proves that `tap` really returned false.
    bool tapped = true;
    // The macro passes only if the call records exactly one non-fatal failure containing this
    // text, so the failed tap does not fail the test itself.
    EXPECT_NONFATAL_FAILURE(tapped = tap("ProbeLayer[0]/nothing"), "no child named \"nothing\"");
    EXPECT_FALSE(tapped);
    // A tap takes two frames, so running two more would bring out a touch that had been queued
    // despite the refusal.
    frames(2);
    EXPECT_TRUE(probe()->heard().empty());
}

// Something that takes touches drawn over the target: a tap by path refuses it and touches
// nothing, naming both; the explicit call still touches (and the cover takes it).
TEST_F(HarnessProbe, TapRefusesACoveredNodeAndTapCoveredSaysItIsMeant)
{
    int took = 0;
    // The layer fills the whole 640 x 1136 design area, so it lies over the target wherever that
    // is pressed.
    probe()->addChild(
        swallowing(engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), 640, 1136), &took), 109, "dim");
    std::string why;
    // `isPressable` only answers and explains through `why`; unlike `tap`, it records no test
    // failure.
    EXPECT_FALSE(isPressable("ProbeLayer[0]/target", &why));
    EXPECT_EQ(why, "covered at (125, 220) by ProbeLayer[0]/dim");
    bool tapped = true;
    EXPECT_NONFATAL_FAILURE(tapped = tap("ProbeLayer[0]/target"),
        "cannot press ProbeLayer[0]/target: covered at (125, 220) by ProbeLayer[0]/dim");
    EXPECT_FALSE(tapped);
    bool dragged = true;
    // The drag would start on the cover itself and end on the covered target; it is refused as a
    // whole.
    EXPECT_NONFATAL_FAILURE(dragged = drag("ProbeLayer[0]/dim", "ProbeLayer[0]/target", 0.1), "cannot press");
    EXPECT_FALSE(dragged);
    frames(2);
    EXPECT_TRUE(probe()->heard().empty());

    ASSERT_TRUE(tapCovered("ProbeLayer[0]/target"));
    // The cover counts every touch it claims, so a count of one also proves that the refused tap
    // and drag sent nothing.
    EXPECT_EQ(took, 1);
    EXPECT_TRUE(probe()->heard().empty());
}

// Whether a tap by path goes where something is drawn over the target is whether a finger's
// touch would get through: the check and the dispatcher agree on every kind of cover.
TEST_F(HarnessProbe, WhatCoversTheTargetIsWhatTakesItsTouch)
{
    struct Case {
        const char* name;
        // A factory rather than a ready node: `create()` hands out autoreleased nodes, and the
        // frames run by earlier cases would drain any not yet added to a parent.
        std::function<engine::Node*()> make; // added over the target, named "over"
        const char* covered; // "" when a tap gets through, else the cover's path
    };
    const Case cases[] = {
        { "a label that takes no touches",
            [] {
                engine::Label* label = engine::Label::createWithTTF("I", "font/LOGOG_UG.TTF", 80);
                label->enableOutline(engine::Color4B(0, 0, 0, 255), 6);
                label->setPosition(125, 220);
                return label;
            },
            "" },
        { "a picture that takes no touches", [] { return block(90, 190, 80, 60); }, "" },
        { "a dimming layer that takes no touches",
            [] { return engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), 640, 1136); }, "" },
        { "a picture with its own listener", [] { return swallowing(block(90, 190, 80, 60)); }, "ProbeLayer[0]/over" },
        { "a picture in a layer that swallows",
            [] {
                // The layer listens but draws nothing, while the frame draws but does not listen.
                // The expected path names the drawn node, not the one holding the listener.
                engine::Layer* popup = swallowing(engine::Layer::create());
                popup->addChild(block(90, 190, 80, 60), 0, "frame");
                return popup;
            },
            "ProbeLayer[0]/over/frame" },
        { "the picture of a widget that takes touches",
            [] {
                // A widget is positioned by its centre, so this one spans (85, 190) to (165, 250),
                // and its face at (0, 0) fills it exactly.
                auto* widget = engine::ui::Widget::create();
                widget->setContentSize(engine::Size(80, 60));
                widget->setPosition(engine::Vec2(125, 220));
                widget->setTouchEnabled(true);
                widget->addChild(block(0, 0, 80, 60), 0, "face");
                return widget;
            },
            "ProbeLayer[0]/over/face" },
        { "the picture of a widget that takes none",
            [] {
                // The same geometry as the case above without touch enabled, so only that switch
                // decides whether the face is a cover.
                auto* widget = engine::ui::Widget::create();
                widget->setContentSize(engine::Size(80, 60));
                widget->setPosition(engine::Vec2(125, 220));
                widget->addChild(block(0, 0, 80, 60), 0, "face");
                return widget;
            },
            "" },
        { "the picture of a widget that takes touches elsewhere",
            [] {
                // The widget's corner is at (290, 390), which puts its face at (70, 190) to (150,
                // 250), over the target. Its touch area is only 20 x 20 around (300, 400), so a
                // press at (125, 220) misses it and gets through.
                auto* widget = engine::ui::Widget::create();
                widget->setContentSize(engine::Size(20, 20));
                widget->setPosition(engine::Vec2(300, 400));
                widget->setTouchEnabled(true);
                widget->addChild(block(-220, -200, 80, 60), 0, "face");
                return widget;
            },
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe()->addChild(c.make(), 1, "over");
        // The layer's record grows across the cases, so each one compares against its own starting
        // size.
        const std::size_t heard = probe()->heard().size();
        std::string why;
        const bool pressable = isPressable("ProbeLayer[0]/target", &why);
        if (*c.covered == '\0') {
            EXPECT_TRUE(pressable) << why;
            EXPECT_TRUE(tap("ProbeLayer[0]/target"));
            // Two more entries: the began and the ended of one tap.
            EXPECT_EQ(probe()->heard().size(), heard + 2) << "the touch got through";
        } else {
            EXPECT_FALSE(pressable);
            EXPECT_EQ(why, std::string("covered at (125, 220) by ") + c.covered);
            // The tap is sent anyway to show that the dispatcher agrees with the check: the target
            // hears nothing.
            ASSERT_TRUE(tapCovered("ProbeLayer[0]/target"));
            EXPECT_EQ(probe()->heard().size(), heard) << "the cover took the touch";
        }
        // Without this the next case would be tested under this cover as well, and two children
        // would share the name "over".
        probe()->removeChildByName("over");
    }
}

// A list row: its button with the row's name label drawn over the button's centre. The row
// takes touches too; the button, drawn above it, is heard first.
TEST_F(HarnessProbe, AButtonUnderItsRowsOwnLabelIsPressed)
{
    auto* row = engine::ui::Layout::create();
    row->setContentSize(engine::Size(600, 120));
    // Anchored at its corner, the row maps a child at (300, 60) to (20 + 300, 600 + 60) = (320,
    // 660) on the screen.
    row->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    row->setPosition(engine::Vec2(20, 600));
    row->setTouchEnabled(true);
    auto* button = engine::ui::Widget::create();
    button->setContentSize(engine::Size(560, 100));
    button->setPosition(engine::Vec2(300, 60));
    button->setTouchEnabled(true);
    button->addChild(block(0, 0, 560, 100), 0, "face");
    int clicks = 0;
    // The lambda refers to a local counter, so the button must not be clicked after the test body
    // returns.
    button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    row->addChild(button, 0, "button");
    engine::Label* name = engine::Label::createWithTTF("ステージ1", "font/LOGOG_UG.TTF", 40);
    name->enableOutline(engine::Color4B(0, 0, 0, 255), 4);
    // The label shares the button's centre and has a higher z, so it is drawn exactly over the
    // point that gets pressed.
    name->setPosition(300, 60);
    row->addChild(name, 1, "name");
    probe()->addChild(row, 1, "row");

    std::string why;
    EXPECT_TRUE(isPressable("ProbeLayer[0]/row/button", &why)) << why;
    ASSERT_TRUE(tap("ProbeLayer[0]/row/button"));
    EXPECT_EQ(clicks, 1);
    // The label itself is a cover only when it takes touches.
    swallowing(name);
    EXPECT_FALSE(isPressable("ProbeLayer[0]/row/button", &why));
    EXPECT_EQ(why, "covered at (320, 660) by ProbeLayer[0]/row/name");
    ASSERT_TRUE(tapCovered("ProbeLayer[0]/row/button"));
    // Still one: the label swallowed the second tap before the button could hear it.
    EXPECT_EQ(clicks, 1);
}

// Typing goes through a tap on the box, then the keyboard's text and its return key.
TEST_F(HarnessProbe, TypeIntoTapsTheBoxTypesAndPressesReturn)
{
    // All four callbacks write to a single list, so their order is checked along with their
    // number.
    struct Delegate : engine::ui::EditBoxDelegate {
        void editBoxEditingDidBegin(engine::ui::EditBox*) override { calls.push_back("began"); }
        void editBoxTextChanged(engine::ui::EditBox*, const std::string& text) override { calls.push_back(text); }
        void editBoxEditingDidEnd(engine::ui::EditBox*) override { calls.push_back("ended"); }
        void editBoxReturn(engine::ui::EditBox*) override { calls.push_back("return"); }
        std::vector<std::string> calls;
    } delegate;
    auto* box = engine::ui::EditBox::create(engine::Size(140, 50), "");
    box->setPosition(engine::Vec2(320, 600));
    box->setDelegate(&delegate);
    probe()->addChild(box, 1, "name");
    ASSERT_TRUE(typeInto("ProbeLayer[0]/name", "あb"));
    EXPECT_EQ(box->getText(), "あb");
    // The return key ended the editing, so no box is left holding the keyboard.
    EXPECT_EQ(engine::ui::EditBox::getEditing(), nullptr);
    // The text arrives as one change although it has two characters, and the editing ends before
    // the return is reported.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "あb", "ended", "return"}));
    // Typing at a node that is not an edit box returns false without recording a test failure.
    EXPECT_FALSE(typeInto("ProbeLayer[0]/target", "x")); // no edit box there
    // The delegate is a local that dies before the box, which is still in the scene, so the box
    // must let go of it first.
    box->setDelegate(nullptr);
}

TEST_F(HarnessProbe, TapRefusesAHiddenOrOffScreenNode)
{
    engine::Node* target = find("ProbeLayer[0]/target");
    // Hiding the parent is enough to refuse the target, and the message names the hidden ancestor
    // rather than the target.
    probe()->setVisible(false);
    EXPECT_NONFATAL_FAILURE(tap("ProbeLayer[0]/target"), "hidden: ProbeLayer[0] is not visible");
    probe()->setVisible(true);
    // The centre moves to 700 + 50 / 2 = 725, past the 640-wide design area.
    target->setPosition(700, 200);
    EXPECT_NONFATAL_FAILURE(tap("ProbeLayer[0]/target"), "centre (725, 220) is off screen");
    frames(2);
    EXPECT_TRUE(probe()->heard().empty());
    target->setPosition(100, 200);
    EXPECT_TRUE(isPressable("ProbeLayer[0]/target"));
    // A missing node is simply not pressable here, whereas `tap` records a failure for it.
    EXPECT_FALSE(isPressable("ProbeLayer[0]/nothing"));
}

TEST_F(HarnessProbe, DragByPathGoesFromCentreToCentre)
{
    auto* end = engine::Node::create();
    end->setContentSize(engine::Size(20, 20));
    // A plain node is placed by its bottom-left corner, so its centre is (300 + 10, 400 + 10) =
    // (310, 410).
    end->setPosition(300, 400);
    probe()->addChild(end, 0, "end");
    ASSERT_TRUE(drag("ProbeLayer[0]/target", "ProbeLayer[0]/end", 0.05));
    const auto& heard = probe()->heard();
    // 0.05 s is three frames, giving one began, three moves and one ended.
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_FLOAT_EQ(heard.front().location.x, 125);
    EXPECT_FLOAT_EQ(heard.front().location.y, 220);
    EXPECT_EQ(heard.back().phase, Touch::Phase::ENDED);
    EXPECT_FLOAT_EQ(heard.back().location.x, 310);
    EXPECT_FLOAT_EQ(heard.back().location.y, 410);
}

TEST_F(HarnessProbe, DragMovesOncePerFrameAlongTheLine)
{
    drag(10, 20, 110, 80, 0.1); // 6 frames of moves
    const auto& heard = probe()->heard();
    // One began, six moves and one ended.
    ASSERT_EQ(heard.size(), 8u);
    EXPECT_EQ(heard.front().phase, Touch::Phase::BEGAN);
    EXPECT_FLOAT_EQ(heard.front().location.x, 10);
    EXPECT_FLOAT_EQ(heard.front().location.y, 20);
    for (std::size_t i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].phase, Touch::Phase::MOVED);
        EXPECT_EQ(heard[i].frame, heard[i - 1].frame + 1);
        // Move i lies i sixths of the way along: the third is at (60, 50). The last already
        // reaches the end point.
        EXPECT_NEAR(heard[i].location.x, 10 + 100.0 * i / 6, 1e-3);
        EXPECT_NEAR(heard[i].location.y, 20 + 60.0 * i / 6, 1e-3);
    }
    EXPECT_EQ(heard.back().phase, Touch::Phase::ENDED);
    // The finger lifts one frame after the last move, without moving any further.
    EXPECT_EQ(heard.back().frame, heard[6].frame + 1);
    EXPECT_FLOAT_EQ(heard.back().location.x, 110);
    EXPECT_FLOAT_EQ(heard.back().location.y, 80);
}

// A background task whose completion is posted to the game thread by a worker.
class Transfer {
public:
    // The worker blocks until `release` is set, which lets a test decide when the task may finish.
    explicit Transfer(std::shared_future<void> release)
        : mId(engine::BackgroundTasks::getInstance().begin(30.0))
        , mWorker([this, release] {
            release.wait();
            // Posted before the task is ended: otherwise a frame waiting for running tasks could
            // see none left and go on while the queue was still empty.
            engine::GameThreadQueue::getInstance().post([this] {
                // This runs on the game thread, as do the tests' reads, so the plain integer needs
                // no lock. The object must outlive the queued call.
                mLandedOnFrame = engine::Director::getInstance()->getTotalFrames();
            });
            engine::BackgroundTasks::getInstance().end(mId);
        })
    {
    }
    // Destroying a thread that is still joinable ends the process. The promise must be fulfilled
    // before this point, or the join waits forever.
    ~Transfer() { join(); }
    void join()
    {
        // Lets a test join early and the destructor call it again without harm.
        if (mWorker.joinable())
            mWorker.join();
    }
    uint64_t landedOnFrame() const { return mLandedOnFrame; }

private:
    uint64_t mId;
    // Zero stands for a completion that has not run yet.
    uint64_t mLandedOnFrame = 0;
    // Declared last so that the thread starts only after the members it uses have been
    // initialised.
    std::thread mWorker;
};

TEST_F(HarnessProbe, WaitingLandsABackgroundCompletionInTheNextFrame)
{
    // Declared before the transfer, so it is destroyed after the worker has been joined.
    std::promise<void> release;
    Transfer transfer(release.get_future().share());
    // The worker finishes whenever it likes; the frame waits for it.
    std::thread releaser([&release] { release.set_value(); });
    const uint64_t before = totalFrames();
    EXPECT_EQ(frames(1), 1);
    EXPECT_NE(transfer.landedOnFrame(), 0u) << "the completion never ran";
    EXPECT_GE(transfer.landedOnFrame(), before);
    // Either value is accepted, since the completion may run before or after the frame raises the
    // counter.
    EXPECT_LE(transfer.landedOnFrame(), before + 1);
    EXPECT_EQ(engine::BackgroundTasks::getInstance().running(), 0u);
    releaser.join();
}

TEST_F(HarnessProbe, WithoutWaitingFramesRunWhileATaskIsInFlight)
{
    // Waiting is the default, as the previous test relies on it. Left on here, the frames would
    // wait for a worker that is released only later.
    setWaitForBackgroundTasks(false);
    std::promise<void> release;
    Transfer transfer(release.get_future().share());
    EXPECT_EQ(frames(3), 3);
    EXPECT_EQ(transfer.landedOnFrame(), 0u);
    EXPECT_EQ(engine::BackgroundTasks::getInstance().running(), 1u);
    release.set_value();
    // Once joined, the worker has both posted its completion and ended the task, so what follows
    // does not depend on timing.
    transfer.join();
    // Done, but its completion waits in the game-thread queue for the next frame.
    EXPECT_EQ(transfer.landedOnFrame(), 0u);
    const uint64_t before = totalFrames();
    EXPECT_EQ(frames(1), 1);
    EXPECT_NE(transfer.landedOnFrame(), 0u) << "the completion never ran";
    EXPECT_GE(transfer.landedOnFrame(), before);
}

TEST_F(HarnessProbe, LookupsAndDumpFollowTheRunningScene)
{
    EXPECT_EQ(find("ProbeLayer[0]/target"), probe()->getChildByName("target"));
    EXPECT_EQ(findAll("ProbeLayer").size(), 1u);
    // The scene brings its own camera; ProbeApp adds none.
    EXPECT_EQ(findAll("Camera").size(), 1u);
    const std::string dump = dumpTree();
    // `rfind` from position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(dump.rfind("Scene ", 0), 0u) << dump;
    // The line break and the indent pin the depth: two spaces for a child of the scene, four for
    // the target inside the layer.
    EXPECT_NE(dump.find("\n  Camera "), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n    Node name=\"target\" tag=-1 z=0 pos=(100,200) visible\n"), std::string::npos)
        << dump;
}

TEST_F(HarnessProbe, LabelTextOfANonLabelIsAFailure)
{
    // Any value but the empty string, so that the check below proves the failed call returned an
    // empty one.
    std::string text = "unset";
    EXPECT_NONFATAL_FAILURE(text = labelText("ProbeLayer[0]/target"), "is a Node, not a Label");
    EXPECT_EQ(text, "");
}

TEST_F(HarnessProbe, CapturesLogLines)
{
    engine::logTag("probe", "line %d", 7);
    EXPECT_TRUE(logContains("probe: line 7"));
    // Fatal, because `back()` on an empty list is undefined.
    ASSERT_FALSE(logLines().empty());
    EXPECT_EQ(logLines().back(), "probe: line 7");
    clearLog();
    EXPECT_FALSE(logContains("probe: line 7"));
}

TEST_F(HarnessProbe, ScreenshotGoesThroughTheInstalledHook)
{
    // With no hook installed, a screenshot returns false and leaves a log line with the path.
    setScreenshotHook(nullptr);
    EXPECT_FALSE(screenshot(writablePath() + "none.png"));
    EXPECT_TRUE(logContains("screenshot " + writablePath() + "none.png not written"));

    std::vector<std::string> written;
    // The hook gets the path unchanged, and its return value becomes the result of `screenshot`.
    setScreenshotHook([&written](const std::string& path) {
        written.push_back(path);
        return true;
    });
    EXPECT_TRUE(screenshot(writablePath() + "shot.png"));
    EXPECT_EQ(written, std::vector<std::string>{writablePath() + "shot.png"});
    // The hook refers to the local `written`, so it must be gone before the test returns.
    setScreenshotHook(nullptr);
}

} // namespace
