// Our layout files: the node tree they describe, what a broken or odd file gives, and the
// keyed timeline.
#include "engine/ui/LayoutReader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

using namespace engine;
using ui::LayoutReader;

namespace {

// Each test writes a small JSON layout into a temporary directory, reads it back through
// LayoutReader and checks the nodes or the timeline that come out. The two are built by separate
// calls from the same file, so a layout can be checked for either part alone. Timelines are moved
// on either by stepping them directly on a bare node or by running them as an action under the
// director's main loop. The search path and the director are process-wide, which is why every test
// ends by resetting both.
class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two sizes differ on purpose of the checks: they come back as the content sizes of a
        // sprite and a button whose layouts give no size.
        testpng::writePng(mDir.file("panel.png"), 50, 30);
        testpng::writePng(mDir.file("ok.png"), 80, 40);
        // Lets the tests name layouts, and the layouts name pictures, without a directory.
        FileUtils::getInstance()->setSearchPaths({ mDir.path() + "/" });
    }
    void TearDown() override
    {
        // The directory goes away with the fixture, so the shared search path must not keep
        // pointing at it.
        FileUtils::getInstance()->setSearchPaths({});
        Director::getInstance()->purge();
    }
    // The stream is a temporary that is destroyed at the end of the statement, so the text is
    // flushed and the file closed before a reader opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(mDir.file(name)) << text; }

    testsupport::TempDir mDir { "layout" };
};

TEST_F(LayoutReaderTest, BuildsTheTreeWithEveryPropertyAndKind)
{
    // Scale appears in both accepted forms, a single number for the panel and an x, y pair for the
    // button. The title is nested in the panel, so it is looked up there and not on the root.
    write("a.csb", R"({"size": [300, 200], "nodes": [
        {"type": "Sprite", "name": "Panel", "tag": 7, "file": "panel.png", "position": [10, 20],
         "anchor": [0, 1], "scale": 2, "opacity": 100, "visible": false, "children": [
            {"type": "Text", "name": "Title", "text": "hello", "fontSize": 30, "size": [120, 40],
             "hAlign": "center", "vAlign": "bottom"}]},
        {"type": "Button", "name": "Ok", "normal": "ok.png", "scale": [1, 3]},
        {"type": "Node", "name": "Group", "size": [5, 6]}]})");
    Node* root = LayoutReader::createNode("a.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(300, 200));
    auto* panel = dynamic_cast<Sprite*>(root->getChildByName("Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getContentSize(), Size(50, 30));
    EXPECT_EQ(panel->getPosition(), Vec2(10, 20));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(panel->getScale(), 2);
    EXPECT_EQ(panel->getOpacity(), 100);
    EXPECT_FALSE(panel->isVisible());
    auto* title = dynamic_cast<ui::Text*>(panel->getChildByName("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "hello");
    EXPECT_FLOAT_EQ(title->getFontSize(), 30);
    EXPECT_EQ(title->getCustomSize(), Size(120, 40));
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(title->getVerticalAlignment(), TextVAlignment::BOTTOM);
    auto* ok = dynamic_cast<ui::Button*>(root->getChildByName("Ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getContentSize(), Size(80, 40));
    // The pair [1, 3] must keep its axes apart, so the y scale is checked by itself.
    EXPECT_FLOAT_EQ(ok->getScaleY(), 3);
    EXPECT_EQ(root->getChildByName("Group")->getContentSize(), Size(5, 6));
}

TEST_F(LayoutReaderTest, OddInputGivesNullOrAPlainStandIn)
{
    LogCapture log;
    // One text breaks off in the middle, the other is valid JSON but a list where an object is
    // needed. Both give null, as does a file that is not there, and the log tells a missing file
    // from an unreadable one.
    write("broken.csb", R"({"size": [1, 2], "nodes": [)");
    write("list.csb", R"([1, 2])");
    EXPECT_EQ(LayoutReader::createNode("broken.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createNode("list.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createNode("missing.csb"), nullptr);
    EXPECT_TRUE(log.contains("missing.csb not found"));
    EXPECT_TRUE(log.contains("broken.csb is not a layout"));

    // Each odd value is handled where it stands and does not spoil the rest: a size that is no
    // pair becomes 0 x 0, an unknown type becomes a plain node that keeps its name, and the 5
    // among the nodes is skipped, leaving two children.
    write("odd.csb", R"({"size": "wide", "nodes": [{"type": "Slider", "name": "S", "position": "x"},
        {"type": "Sprite", "name": "Gone", "file": "gone.png", "size": [64, 32]}, 5]})");
    Node* root = LayoutReader::createNode("odd.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(0, 0));
    ASSERT_NE(root->getChildByName("S"), nullptr);
    EXPECT_EQ(root->getChildByName("S")->getDescription(), "Node");
    EXPECT_TRUE(log.contains("unknown node type Slider"));
    auto* gone = dynamic_cast<Sprite*>(root->getChildByName("Gone"));
    ASSERT_NE(gone, nullptr) << "a missing picture is an empty sprite";
    // With no picture to measure, the sprite takes the size written in the layout.
    EXPECT_EQ(gone->getContentSize(), Size(64, 32));
    EXPECT_EQ(root->getChildrenCount(), 2u);
}

TEST_F(LayoutReaderTest, DeepNestingStopsAtItsLimit)
{
    // Built from the inside out: the leaf is wrapped 100 times, so the file holds 101 levels below
    // the root.
    std::string nodes = R"({"name": "leaf"})";
    for (int i = 0; i < 100; ++i)
        nodes = R"({"name": "n", "children": [)" + nodes + "]}";
    write("deep.csb", R"({"nodes": [)" + nodes + "]}");
    LogCapture log;
    Node* node = LayoutReader::createNode("deep.csb");
    ASSERT_NE(node, nullptr);
    int depth = 0;
    // Every level has at most one child, so following the first child measures the whole depth.
    // The root itself is not counted.
    while (!node->getChildren().empty()) {
        node = node->getChildren().front();
        ++depth;
    }
    // The levels beyond the limit are dropped with a log message, and the part above them is still
    // returned.
    EXPECT_EQ(depth, 32);
    EXPECT_TRUE(log.contains("nested deeper than 32"));
}

TEST_F(LayoutReaderTest, WholeNumbersBeyondAnIntAreClampedNotWrapped)
{
    // Converting a floating-point value outside the int range to int is undefined in C++, so the
    // reader has to clamp first. A fraction within the range is cut off, so 12.9 gives 12. The
    // frame count of 3e10 is also above the int maximum of 2147483647.
    write("big.csb", R"({"nodes": [{"name": "Up", "tag": 1e30}, {"name": "Down", "tag": -1e300},
        {"name": "Plain", "tag": 12.9}], "timeline": {"frames": 3e10, "fps": 60, "tracks": {}}})");
    Node* root = LayoutReader::createNode("big.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByName("Up")->getTag(), std::numeric_limits<int>::max());
    EXPECT_EQ(root->getChildByName("Down")->getTag(), std::numeric_limits<int>::min());
    EXPECT_EQ(root->getChildByName("Plain")->getTag(), 12);
    auto* timeline = LayoutReader::createTimeline("big.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), std::numeric_limits<int>::max());
}

TEST_F(LayoutReaderTest, TheTimelineCopesWithKeysAndStepsFarOutOfRange)
{
    // Keys at both ends of the int range (frame 0 lies half way), and a clock of 3e38 fps.
    write("far.csb", R"({"nodes": [], "timeline": {"frames": 100, "fps": 3e38, "tracks": {
        "position": [{"frame": -1e30, "value": [0, 0]}, {"frame": 1e30, "value": [100, 0]}]}}})");
    auto* node = Node::create();
    auto* once = LayoutReader::createTimeline("far.csb");
    ASSERT_NE(once, nullptr);
    once->startWithTarget(node);
    // The keys are clamped to the ends of the int range, so the distance between them, 4294967295,
    // does not fit an int. Frame 0 is about half of that distance from the first key, hence x is
    // near 50 of 100.
    once->gotoFrameAndPlay(0, false);
    EXPECT_NEAR(node->getPositionX(), 50, 0.5);
    // One step covers far more than the whole timeline: it ends on its last frame.
    once->step(1.0f / 60);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->getCurrentFrame(), 100);

    // Looping, a step too long even for a float starts the round over.
    auto* loop = LayoutReader::createTimeline("far.csb");
    loop->startWithTarget(node);
    loop->gotoFrameAndPlay(10, true);
    loop->step(30);
    EXPECT_TRUE(loop->isPlaying());
    // The new round begins at frame 10, where playing was started, and not at 0.
    EXPECT_EQ(loop->getCurrentFrame(), 10);
}

TEST_F(LayoutReaderTest, TheTimelinePlaysItsKeysOnceOrInALoop)
{
    // At 60 fps one loop of a sixtieth of a second is one frame, so loop counts below can be read
    // as frame numbers.
    write("t.csb", R"({"nodes": [], "timeline": {"frames": 60, "fps": 60, "tracks": {
        "position": [{"frame": 0, "value": [0, 0]}, {"frame": 60, "value": [120, 60]}],
        "scale": [{"frame": 0, "value": 0, "ease": "sineIn"}, {"frame": 60, "value": 1}],
        "opacity": [{"frame": 30, "value": 255}],
        "visible": [{"frame": 0, "value": false}, {"frame": 45, "value": true}]}}})");
    auto* scene = Scene::create();
    // The node's actions advance with the main loop only while its scene is running.
    Director::getInstance()->runWithScene(scene);
    auto* node = Node::create();
    scene->addChild(node);
    auto* once = LayoutReader::createTimeline("t.csb");
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->getDuration(), 60);
    int ends = 0;
    once->setLastFrameCallFunc([&] { ++ends; });
    node->runAction(once);
    once->gotoFrameAndPlay(0, false);
    for (int i = 0; i < 30; ++i)
        Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_NEAR(node->getPositionX(), 60, 0.5);
    // The eased value half way is about 0.29, where a straight blend would give 0.5; the curve
    // comes from the first key's "ease".
    EXPECT_NEAR(node->getScale(), 1 - std::cos(0.5 * 1.5707963), 0.01) << "sine-in half way";
    // Visibility is not blended: frame 30 still has the value of key 0, as the next key is at 45.
    EXPECT_FALSE(node->isVisible());
    // Goes on to 70 steps, ten past the end, to show that the callback does not fire again after
    // the last frame.
    for (int i = 0; i < 40; ++i)
        Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(node->getPosition(), Vec2(120, 60));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "done after its last frame";

    auto* loop = LayoutReader::createTimeline("t.csb");
    int rounds = 0;
    loop->setLastFrameCallFunc([&] { ++rounds; });
    node->runAction(loop);
    loop->gotoFrameAndPlay(0, true);
    for (int i = 0; i < 150; ++i)
        Director::getInstance()->mainLoop(1.0f / 60);
    // 150 steps over rounds of 60 frames pass the end at 60 and 120 and stop 30 frames into the
    // third round.
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    write("none.csb", R"({"nodes": []})");
    // A layout without a timeline is valid, but there is nothing to play and the result is null.
    EXPECT_EQ(LayoutReader::createTimeline("none.csb"), nullptr);
}

} // namespace
