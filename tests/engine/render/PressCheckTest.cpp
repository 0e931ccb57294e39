// Where a press by node lands as a player sees it: on screen, shown, and not under something
// drawn later, in the renderer's order.

#include "RenderFixture.h"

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

class PressCheckTest : public RenderFixture {
public:
    using RenderFixture::solidSprite;

    void SetUp() override
    {
        RenderFixture::SetUp();
        Director::getInstance()->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
        Director::getInstance()->runWithScene(mScene);
    }

    // A 100 x 100 target at (100, 100): its centre is (150, 150).
    Sprite* addTarget(Node* parent, int z = 0)
    {
        Sprite* target = solidSprite(100, 100, RED, 100, 100);
        parent->addChild(target, z, "target");
        return target;
    }
    // A picture over the whole target area, clear where `clear` says.
    Sprite* coverPicture(const std::function<bool(int x, int yDown)>& clear)
    {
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
        std::string reason;
        bool pressable = PressCheck::isPressable(node, &reason);
        EXPECT_EQ(pressable, reason.empty()) << reason;
        return pressable ? "" : reason;
    }
};

struct Case {
    const char* name;
    // Builds the scene around the target; answers the target.
    std::function<Node*(PressCheckTest&, Scene*)> build;
    const char* expected; // "" for pressable, else a part of the reason
};

TEST_F(PressCheckTest, CoversAreWhatIsDrawnLaterAtTheCentre)
{
    using T = PressCheckTest;
    const Case cases[] = {
        { "alone", [](T& t, Scene* s) { return t.addTarget(s); }, "" },
        { "a later sprite",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                s->addChild(t.solidSprite(60, 60, BLUE, 120, 120), 0, "cover");
                return target;
            },
            "covered at (150, 150) by cover" },
        { "an earlier sprite at the same z",
            [](T& t, Scene* s) {
                s->addChild(t.solidSprite(60, 60, BLUE, 120, 120), 0, "under");
                return t.addTarget(s);
            },
            "" },
        { "a later sprite at a lower z",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s, 2);
                s->addChild(t.solidSprite(60, 60, BLUE, 120, 120), 1, "under");
                return target;
            },
            "" },
        { "a sprite beside the centre",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                s->addChild(t.solidSprite(40, 40, BLUE, 100, 100), 0, "corner");
                return target;
            },
            "" },
        { "a label",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                // Its one stroke lies on the centre; the clear pixels around it do not count.
                Label* label = Label::createWithTTF("I", "font/LOGOG_UG.TTF", 80);
                label->enableOutline(Color4B(0, 0, 0, 255), 6);
                label->setPosition(150, 150);
                s->addChild(label, 0, "label");
                return target;
            },
            "by label" },
        { "a popup's dimming layer",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                s->addChild(LayerColor::create(Color4B(0, 0, 0, 128), 640, 1136), 109, "dim");
                return target;
            },
            "by dim" },
        { "a clear colour layer",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                s->addChild(LayerColor::create(Color4B(0, 0, 0, 0), 640, 1136), 109, "blocker");
                return target;
            },
            "" },
        { "a picture clear at the centre",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                s->addChild(
                    t.coverPicture([](int x, int y) { return x > 40 && x < 80 && y > 40 && y < 80; }), 0, "frame");
                return target;
            },
            "" },
        { "a picture clear but at the centre",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                s->addChild(
                    t.coverPicture([](int x, int y) { return !(x > 40 && x < 80 && y > 40 && y < 80); }), 0, "spot");
                return target;
            },
            "by spot" },
        { "a faded-out sprite",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                Sprite* cover = t.solidSprite(60, 60, BLUE, 120, 120);
                cover->setOpacity(0);
                s->addChild(cover, 0, "cover");
                return target;
            },
            "" },
        { "a hidden sprite",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                Sprite* cover = t.solidSprite(60, 60, BLUE, 120, 120);
                cover->setVisible(false);
                s->addChild(cover, 0, "cover");
                return target;
            },
            "" },
        { "its own child",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                target->addChild(t.solidSprite(60, 60, BLUE, 20, 20), 0, "face");
                return target;
            },
            "" },
        { "its parent, drawn after a child behind it",
            [](T& t, Scene* s) {
                Sprite* frame = t.solidSprite(300, 300, BLUE, 0, 0);
                s->addChild(frame, 0, "frame");
                return t.addTarget(frame, -1);
            },
            "covered at (150, 150) by frame" },
        { "a shape (decoration)",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                DrawNode* shape = DrawNode::create();
                shape->drawSolidRect(Vec2(0, 0), Vec2(640, 1136), Color4F(0, 0, 1, 1));
                s->addChild(shape, 0, "shape");
                return target;
            },
            "" },
        { "a cover clipped away at the centre",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                DrawNode* stencil = DrawNode::create();
                stencil->drawSolidRect(Vec2(0, 0), Vec2(120, 120), Color4F(1, 1, 1, 1));
                ClippingNode* clipper = ClippingNode::create(stencil);
                clipper->addChild(t.solidSprite(640, 1136, BLUE, 0, 0), 0, "cover");
                s->addChild(clipper, 0, "clip");
                return target;
            },
            "" },
        { "a cover inside a clip that shows the centre",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                DrawNode* stencil = DrawNode::create();
                stencil->drawSolidRect(Vec2(0, 0), Vec2(120, 120), Color4F(1, 1, 1, 1));
                ClippingNode* clipper = ClippingNode::create(stencil);
                clipper->setInverted(true);
                clipper->addChild(t.solidSprite(640, 1136, BLUE, 0, 0), 0, "cover");
                s->addChild(clipper, 0, "clip");
                return target;
            },
            "by clip/cover" },
        { "the target clipped away (a list row scrolled out)",
            [](T& t, Scene* s) {
                DrawNode* stencil = DrawNode::create();
                stencil->drawSolidRect(Vec2(0, 400), Vec2(640, 800), Color4F(1, 1, 1, 1));
                ClippingNode* clipper = ClippingNode::create(stencil);
                s->addChild(clipper, 0, "list");
                return t.addTarget(clipper);
            },
            "cut off at (150, 150) by list" },
        { "a hidden ancestor",
            [](T& t, Scene* s) {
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
        { "off screen",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                target->setPosition(600, 100);
                return target;
            },
            "centre (650, 150) is off screen" },
        { "below the screen",
            [](T& t, Scene* s) {
                Node* target = t.addTarget(s);
                target->setPosition(100, -60);
                return target;
            },
            "centre (150, -10) is off screen" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mScene->removeAllChildren();
        Node* target = c.build(*this, mScene);
        std::string reason = why(target);
        if (*c.expected == '\0')
            EXPECT_EQ(reason, "");
        else
            EXPECT_NE(reason.find(c.expected), std::string::npos) << "\"" << reason << "\"";
    }
}

TEST_F(PressCheckTest, NothingIsPressableDuringAFadeOrOutsideTheRunningScene)
{
    Sprite* target = addTarget(mScene);
    EXPECT_EQ(why(target), "");
    Sprite* loose = solidSprite(100, 100, RED, 100, 100);
    Node* holder = Node::create();
    holder->addChild(loose);
    EXPECT_EQ(why(loose), "not in the running scene");
    EXPECT_EQ(why(nullptr), "no node");

    Scene* next = Scene::create();
    Sprite* incoming = addTarget(next);
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_EQ(why(incoming), "a scene fade is running");
    for (int i = 0; i < 70; ++i)
        Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(why(incoming), "");
}

TEST_F(PressCheckTest, TheCentreIsThatOfTheContentInWorldSpace)
{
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
