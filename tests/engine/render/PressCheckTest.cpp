// Where a press by node lands as a player sees it: on screen, shown, and not under something
// drawn later, in the renderer's order, that takes touches (what takes none is pressed
// through: tests/engine/testing).

#include "RenderFixture.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/PressCheck.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"

namespace engine::render::test {
namespace {

const Color4B RED(255, 0, 0, 255);
const Color4B BLUE(0, 0, 255, 255);
const Color4B CLEAR(0, 0, 0, 0);

// The using line makes solidSprite public. RenderFixture keeps it protected, and both the free
// function clipperOver and the lambdas in the case tables call it through a PressCheckTest
// reference, which protected access would refuse.
class PressCheckTest : public RenderFixture {
public:
    using RenderFixture::solidSprite;

    // The fixture's SetUp goes first because it creates mScene, which is then handed to the
    // Director. Running that scene matters: a node outside the running scene gets a refusal of its
    // own, and the other reasons would not show. The 640 x 1136 design size is what the off-screen
    // cases are measured against.
    void SetUp() override
    {
        RenderFixture::SetUp();
        Director::getInstance()->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
        Director::getInstance()->runWithScene(mScene);
    }

    // A 100 x 100 target at (100, 100): its centre is (150, 150).
    Sprite* addTarget(Node* parent, int z = 0)
    {
        // The default z of 0 is the level that the cases place their other nodes around; a
        // negative z puts the target behind its own parent.
        Sprite* target = solidSprite(100, 100, RED, 100, 100);
        parent->addChild(target, z, "target");
        return target;
    }
    // A picture over the whole target area, clear where `clear` says.
    Sprite* coverPicture(const std::function<bool(int x, int yDown)>& clear)
    {
        // The picture is 120 x 120 with its corner at (90, 90), so it spans 90 to 210 both ways
        // and the target's centre (150, 150) falls on picture pixel (60, 60). The counter in the
        // name gives each cover a file of its own within a test.
        std::string path = picture("cover" + std::to_string(mPictures++) + ".tga", 120, 120,
            [&](int x, int y) { return clear(x, y) ? CLEAR : BLUE; });
        Sprite* cover = Sprite::create(path);
        cover->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        cover->setPosition(90, 90);
        return cover;
    }

    // "" when pressable, else the reason.
    static std::string why(const Node* node)
    {
        // Besides passing on the answer, this checks that the two results agree: a pressable node
        // leaves the reason empty and a refused one fills it.
        std::string reason;
        bool pressable = PressCheck::isPressable(node, &reason);
        EXPECT_EQ(pressable, reason.empty()) << reason;
        return pressable ? "" : reason;
    }
    // expected: "" for pressable, else a part of the reason.
    static void expectReason(const std::string& reason, const char* expected)
    {
        // The empty string needs its own branch: find("") succeeds at position 0 in any text, so a
        // refusal would pass as pressable.
        if (*expected == '\0')
            EXPECT_EQ(reason, "");
        else
            EXPECT_NE(reason.find(expected), std::string::npos) << "\"" << reason << "\"";
    }
};

// The target at z 0, then one more node of the scene, added after it.
struct LaterCase {
    const char* name;
    // A function and not a finished node, so that each node is built inside the loop, after the
    // scene was emptied and the target added.
    std::function<Node*(PressCheckTest&)> make;
    // The target has z 0. An equal z still puts this node on top because it is added later, while
    // -1 puts it underneath.
    int z;
    const char* expected; // "" for pressable, else a part of the reason
};

// The node claims and swallows every touch, as a popup's layer does.
template <typename N> N* listening(N* node)
{
    // The listener is tied to the node by scene graph priority. The node comes back with its own
    // type, so a call can wrap a creation expression and the result can still be used as a Sprite,
    // for example to fade or hide it.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return node;
}

// An opaque rectangle without a listener. It serves as the stencil of a clipping node and, drawn
// by itself, as decoration that a press goes through.
DrawNode* rectShape(const Vec2& from, const Vec2& to)
{
    DrawNode* shape = DrawNode::create();
    shape->drawSolidRect(from, to, Color4F(1, 1, 1, 1));
    return shape;
}

// The stencil spans 0 to 120 both ways, so the centre (150, 150) lies outside it. A plain clip
// therefore cuts the screen-wide cover away at the centre, while an inverted one shows the cover
// there. The name "cover" turns up in the expected reason as "later/cover".
ClippingNode* clipperOver(PressCheckTest& t, bool inverted)
{
    ClippingNode* clipper = ClippingNode::create(rectShape(Vec2(0, 0), Vec2(120, 120)));
    clipper->setInverted(inverted);
    clipper->addChild(listening(t.solidSprite(640, 1136, BLUE, 0, 0)), 0, "cover");
    return clipper;
}

// Picture coordinates 41 to 79, a patch around pixel (60, 60), which coverPicture lays over the
// target's centre.
bool inMiddle(int x, int y)
{
    return x > 40 && x < 80 && y > 40 && y < 80;
}

// Each case must change the answer only through the later node. For example, a 60-point sprite at
// (120, 120) spans 120 to 180 and covers 150, while a 40-point one at (100, 100) ends at 140 and
// misses it.
TEST_F(PressCheckTest, CoversAreWhatIsDrawnLaterAtTheCentre)
{
    using T = PressCheckTest;
    const LaterCase cases[] = {
        { "a sprite", [](T& t) -> Node* { return listening(t.solidSprite(60, 60, BLUE, 120, 120)); }, 0,
            "covered at (150, 150) by later" },
        { "a sprite at a lower z", [](T& t) -> Node* { return listening(t.solidSprite(60, 60, BLUE, 120, 120)); }, -1,
            "" },
        { "a sprite beside the centre", [](T& t) -> Node* { return listening(t.solidSprite(40, 40, BLUE, 100, 100)); },
            0, "" },
        { "a label",
            [](T&) -> Node* {
                // Its one stroke lies on the centre; the clear pixels around it do not count.
                Label* label = Label::createWithTTF("I", "font/LOGOG_UG.TTF", 80);
                label->enableOutline(Color4B(0, 0, 0, 255), 6);
                label->setPosition(150, 150);
                return listening(label);
            },
            0, "by later" },
        { "a popup's dimming layer",
            [](T&) -> Node* { return listening(LayerColor::create(Color4B(0, 0, 0, 128), 640, 1136)); }, 109,
            "by later" },
        { "a clear colour layer", [](T&) -> Node* { return LayerColor::create(Color4B(0, 0, 0, 0), 640, 1136); }, 109,
            "" },
        { "a picture clear at the centre", [](T& t) -> Node* { return listening(t.coverPicture(inMiddle)); }, 0, "" },
        { "a picture clear but at the centre",
            [](T& t) -> Node* { return listening(t.coverPicture([](int x, int y) { return !inMiddle(x, y); })); }, 0,
            "by later" },
        { "a faded-out sprite",
            [](T& t) -> Node* {
                Sprite* cover = listening(t.solidSprite(60, 60, BLUE, 120, 120));
                // The fade comes after the listener was attached, so the sprite would still take
                // touches; being invisible is what keeps it from counting as a cover.
                cover->setOpacity(0);
                return cover;
            },
            0, "" },
        { "a hidden sprite",
            [](T& t) -> Node* {
                Sprite* cover = listening(t.solidSprite(60, 60, BLUE, 120, 120));
                // The listener stays attached here too, so only the visibility flag separates this
                // case from the first one.
                cover->setVisible(false);
                return cover;
            },
            0, "" },
        { "a shape (decoration)", [](T&) -> Node* { return rectShape(Vec2(0, 0), Vec2(640, 1136)); }, 0, "" },
        { "a cover clipped away at the centre", [](T& t) -> Node* { return clipperOver(t, false); }, 0, "" },
        { "a cover inside a clip that shows the centre", [](T& t) -> Node* { return clipperOver(t, true); }, 0,
            "by later/cover" },
    };
    for (const LaterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by all cases; a cover left from the case before would spoil the next
        // answer.
        mScene->removeAllChildren();
        Node* target = addTarget(mScene);
        mScene->addChild(c.make(*this), c.z, "later");
        expectReason(why(target), c.expected);
    }
}

// Here the target's own place varies: its order among siblings, its parents, clips, visibility and
// position. Each builder returns the target because it may sit below another node and not directly
// in the scene.
TEST_F(PressCheckTest, WhereTheTargetStandsInTheTree)
{
    struct Case {
        const char* name;
        // Builds the scene around the target; answers the target.
        std::function<Node*(PressCheckTest&, Scene*)> build;
        const char* expected;
    };
    using T = PressCheckTest;
    const Case cases[] = {
        { "alone", [](T& t, Scene* s) { return t.addTarget(s); }, "" },
        { "after a sprite at the same z",
            [](T& t, Scene* s) {
                s->addChild(t.solidSprite(60, 60, BLUE, 120, 120), 0, "under");
                return t.addTarget(s);
            },
            "" },
        { "under its own child",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                // In the target's space (20, 20) is (120, 120) in the scene, so the face lies over
                // the centre and is drawn after the target. It has no listener, so the press goes
                // through to the target.
                target->addChild(t.solidSprite(60, 60, BLUE, 20, 20), 0, "face");
                return target;
            },
            "" },
        { "behind its parent",
            [](T& t, Scene* s) {
                // The frame stands at (0, 0), which keeps the target's centre at (150, 150)
                // although it is now a child. With z -1 the target is drawn before its parent, and
                // the listening frame covers it.
                Sprite* frame = listening(t.solidSprite(300, 300, BLUE, 0, 0));
                s->addChild(frame, 0, "frame");
                return t.addTarget(frame, -1);
            },
            "covered at (150, 150) by frame" },
        { "clipped away (a list row scrolled out)",
            [](T& t, Scene* s) {
                // The stencil shows y 400 to 800 only, while the target spans 100 to 200.
                ClippingNode* clipper = ClippingNode::create(rectShape(Vec2(0, 400), Vec2(640, 800)));
                s->addChild(clipper, 0, "list");
                return t.addTarget(clipper);
            },
            "cut off at (150, 150) by list" },
        { "under a hidden ancestor",
            [](T& t, Scene* s) {
                // The target's own flag stays visible; the reason has to name the ancestor that
                // hides it.
                Node* group = Node::create();
                group->setVisible(false);
                s->addChild(group, 0, "group");
                return t.addTarget(group);
            },
            "hidden: group is not visible" },
        { "hidden itself",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                target->setVisible(false);
                return target;
            },
            "hidden" },
        { "right of the screen",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                // The centre moves to 600 + 50 = 650, past the width of 640. The strip from 600 to
                // 640 is still on screen, so the centre decides and not the visible part.
                target->setPosition(600, 100);
                return target;
            },
            "centre (650, 150) is off screen" },
        { "below the screen",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                // The centre's y is -60 + 50 = -10, although the target still reaches up to y 40.
                target->setPosition(100, -60);
                return target;
            },
            "centre (150, -10) is off screen" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        expectReason(why(c.build(*this, mScene)), c.expected);
    }
}

TEST_F(PressCheckTest, NothingIsPressableDuringAFadeOrOutsideTheRunningScene)
{
    Sprite* target = addTarget(mScene);
    EXPECT_EQ(why(target), "");
    // This sprite has a parent, but the holder is never added to the scene, so having a parent is
    // not enough.
    Sprite* loose = solidSprite(100, 100, RED, 100, 100);
    Node* holder = Node::create();
    holder->addChild(loose);
    EXPECT_EQ(why(loose), "not in the running scene");
    EXPECT_EQ(why(nullptr), "no node");

    Scene* next = Scene::create();
    Sprite* incoming = addTarget(next);
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    // One frame of the main loop is needed before the Director reports the transition as running.
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_EQ(why(incoming), "a scene fade is running");
    // Together with the frame above this makes 71 steps of 1/60 s, about 1.18 s, which carries the
    // fade safely past its length of 1 s. The incoming scene is then the running one.
    for (int i = 0; i < 70; ++i)
        Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(why(incoming), "");
}

TEST_F(PressCheckTest, TheCentreIsThatOfTheContentInWorldSpace)
{
    // The group's offset and scale both have to reach the result. The sprite's centre is (10 + 20,
    // 10 + 10) = (30, 20) in the group, doubled to (60, 40) and moved by (200, 300) to (260, 340).
    Node* group = Node::create();
    group->setPosition(200, 300);
    group->setScale(2);
    mScene->addChild(group);
    Sprite* target = solidSprite(40, 20, RED, 10, 10);
    group->addChild(target);
    Vec2 centre = PressCheck::getCentre(target);
    EXPECT_FLOAT_EQ(centre.x, 200 + 2 * (10 + 20));
    EXPECT_FLOAT_EQ(centre.y, 300 + 2 * (10 + 10));
}

} // namespace
} // namespace engine::render::test
