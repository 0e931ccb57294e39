// ui::Button: its pictures, its phases, and when it does not react.
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "support/TempDir.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;
using ui::Button;
using ui::Widget;
using Phase = Touch::Phase;

namespace {

// Checks a button through the touches it receives: which picture it shows, which phases it
// reports, and when it ignores a touch and leaves it to others. The fixture puts one button with
// three pictures into a scene and sends touches through the Director's dispatcher; the button's
// listener records the phases for the test to compare. A second, smaller fixture at the end has no
// scene and looks at how the enabled and bright switches choose the picture and its tint. The
// dispatcher outlives a test, so listeners are removed in teardown.
class ButtonTest : public ::testing::Test {
protected:
    // The box that the tests aim at follows from these numbers: a 120 x 40 picture centred on
    // (320, 500).
    void SetUp() override
    {
        testpng::writePng(mDir.file("normal.png"), 120, 40);
        testpng::writePng(mDir.file("pressed.png"), 120, 40);
        testpng::writePng(mDir.file("off.png"), 120, 40);

        mScene = Scene::create();
        mScene->retain();
        mParent = Node::create();
        mScene->addChild(mParent);
        mButton = Button::create(mDir.file("normal.png"), mDir.file("pressed.png"), mDir.file("off.png"));
        mButton->setPosition(320, 500); // box (260, 480) .. (380, 520)
        mParent->addChild(mButton);
        // Captures the fixture, so the listener must not be called after the test has ended.
        mButton->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) {
            EXPECT_EQ(sender, mButton);
            mPhases.push_back(type);
        });
    }
    void TearDown() override
    {
        // A fixed-priority listener stays with the Director's dispatcher, and its handler
        // points at the finished test.
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
        mScene->release();
        AutoreleasePool::getInstance().clear();
    }
    // The same touch id is used throughout, so BEGAN, MOVED and ENDED belong to one finger. The
    // scene is passed in directly and need not be the running one.
    void touch(Phase phase, float x, float y)
    {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 1, Vec2(x, y), mScene);
    }

    testsupport::TempDir mDir{"button"};
    Scene* mScene = nullptr;
    Node* mParent = nullptr;
    Button* mButton = nullptr;
    // Phases in the order reported; tests clear it between gestures.
    std::vector<Widget::TouchEventType> mPhases;
};

using T = Widget::TouchEventType;

TEST_F(ButtonTest, TakesTheNormalPicturesSizeAndShowsOnePictureAtATime)
{
    EXPECT_EQ(mButton->getContentSize(), Size(120, 40));
    EXPECT_EQ(mButton->getDescription(), "Button");
    EXPECT_EQ(mButton->getShownPicture(), Button::Picture::NORMAL);
    EXPECT_TRUE(mButton->getRendererNormal()->isVisible());
    EXPECT_FALSE(mButton->getRendererClicked()->isVisible());

    touch(Phase::BEGAN, 300, 500);
    EXPECT_EQ(mButton->getShownPicture(), Button::Picture::PRESSED);
    EXPECT_TRUE(mButton->getRendererClicked()->isVisible());
    EXPECT_FALSE(mButton->getRendererNormal()->isVisible());
    // Ends the press, so the checks on brightness start from a button that is not held.
    touch(Phase::ENDED, 300, 500);

    mButton->setBright(false);
    EXPECT_EQ(mButton->getShownPicture(), Button::Picture::DISABLED);
    EXPECT_TRUE(mButton->isEnabled()) << "bright and enabled are separate switches";
    mButton->setBright(true);
    // Either switch alone is enough to show the disabled picture when there is one.
    mButton->setEnabled(false);
    EXPECT_EQ(mButton->getShownPicture(), Button::Picture::DISABLED);
    EXPECT_TRUE(mButton->isBright());
}

TEST_F(ButtonTest, ReleasedInsideEndsAndReleasedOutsideCancels)
{
    // One unit inside the lower left corner of the box; (379, 519) is the same at the upper right.
    touch(Phase::BEGAN, 261, 481);
    // Once begun, the touch stays with the button: the move is reported even far outside, and only
    // the highlight goes.
    touch(Phase::MOVED, 600, 900);
    EXPECT_FALSE(mButton->isHighlighted()) << "dragged off";
    touch(Phase::MOVED, 379, 519);
    EXPECT_TRUE(mButton->isHighlighted());
    touch(Phase::ENDED, 379, 519);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN, T::MOVED, T::MOVED, T::ENDED}));

    mPhases.clear();
    touch(Phase::BEGAN, 320, 500);
    // No move comes before this, so the place of the release alone decides between ENDED and
    // CANCELED.
    touch(Phase::ENDED, 100, 100);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN, T::CANCELED}));

    mPhases.clear();
    touch(Phase::BEGAN, 381, 500); // just outside the box
    EXPECT_TRUE(mPhases.empty());
}

TEST_F(ButtonTest, HitTestFollowsScaleAndTheParentsPlace)
{
    mParent->setPosition(100, 0);
    // The centre shifts to (420, 500) and the size halves to 60 x 20.
    mButton->setScale(0.5f); // box (390, 490) .. (450, 510)
    // Inside the box before the parent moved, so a hit here would mean that the parent's place was
    // ignored.
    touch(Phase::BEGAN, 300, 500);
    EXPECT_TRUE(mPhases.empty());
    touch(Phase::BEGAN, 445, 505);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN}));
}

TEST_F(ButtonTest, SwallowsItsTouchFromWhatLiesBelow)
{
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    Node* backdrop = Node::create();
    // Order -1 puts the backdrop behind the button, so the button is asked first.
    mParent->addChild(backdrop, -1);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, backdrop);
    touch(Phase::BEGAN, 320, 500);
    touch(Phase::ENDED, 320, 500);
    EXPECT_EQ(below, 0);
    touch(Phase::BEGAN, 10, 10); // off the button: the backdrop has it
    EXPECT_EQ(below, 1);
}

struct Silenced {
    const char* name;
    // A plain function pointer: the case lambdas convert to it only as long as they capture
    // nothing.
    void (*apply)(Node* parent, Button* button);
};

class SilencedButton : public ButtonTest, public ::testing::WithParamInterface<Silenced> {};

TEST_P(SilencedButton, DoesNotReactAndLetsTheTouchThrough)
{
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    // Bound to no node, so hiding or removing parts of the scene cannot silence this listener as
    // well.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    GetParam().apply(mParent, mButton);
    touch(Phase::BEGAN, 320, 500);
    touch(Phase::ENDED, 320, 500);
    EXPECT_TRUE(mPhases.empty());
    // One touch gives one call, because only BEGAN is counted.
    EXPECT_EQ(below, 1);
}

// AncestorHidden leaves the button's own flag on, so visibility must be judged along the parents
// too. Removal keeps the button alive, as the pool still holds it, and shows that being outside
// the scene is enough to lose touches.
INSTANTIATE_TEST_SUITE_P(
    Switches, SilencedButton,
    ::testing::Values(Silenced{"Hidden", [](Node*, Button* b) { b->setVisible(false); }},
                      Silenced{"AncestorHidden", [](Node* p, Button*) { p->setVisible(false); }},
                      Silenced{"Disabled", [](Node*, Button* b) { b->setEnabled(false); }},
                      Silenced{"TouchDisabled", [](Node*, Button* b) { b->setTouchEnabled(false); }},
                      Silenced{"RemovedFromScene", [](Node*, Button* b) { b->removeFromParent(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, HandlerMayRemoveTheButtonOnEnded)
{
    WeakRef<Button> weak(mButton);
    // Takes the place of the fixture's listener; if both were kept, the phases would be recorded
    // twice.
    mButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        mPhases.push_back(type);
        if (type == T::ENDED)
            mButton->removeFromParent();
    });
    // Leaves the parent as the button's last owner, so the removal inside the handler would free
    // it at once if nothing held it during the call.
    AutoreleasePool::getInstance().clear();
    touch(Phase::BEGAN, 320, 500);
    touch(Phase::ENDED, 320, 500);
    EXPECT_EQ(mPhases, (std::vector<T>{T::BEGAN, T::ENDED}));
    EXPECT_FALSE(weak);
    // The button's pointer is dead by now. A touch on the same spot must find nothing, and the
    // count stays at 2.
    touch(Phase::BEGAN, 320, 500);
    EXPECT_EQ(mPhases.size(), 2u);
}

TEST_F(ButtonTest, TitleIsALabelChildWithItsSettings)
{
    EXPECT_EQ(mButton->getTitleText(), "");
    mButton->setTitleText("OK");
    mButton->setTitleFontSize(24);
    mButton->setTitleColor(Color3B::YELLOW);
    EXPECT_EQ(mButton->getTitleText(), "OK");
    // Fatal, because the lines below use the label.
    ASSERT_NE(mButton->getTitleLabel(), nullptr);
    EXPECT_EQ(mButton->getTitleLabel()->getParent(), mButton);
    EXPECT_EQ(mButton->getTitleLabel()->getFontSize(), 24);
    // What the label itself draws, not only what the button remembers.
    EXPECT_EQ(mButton->getTitleLabel()->getString(), "OK");
    EXPECT_EQ(mButton->getTitleLabel()->getTextColor(), Color4B(Color3B::YELLOW));
    // The middle of the 120 x 40 button, in the button's own coordinates.
    EXPECT_EQ(mButton->getTitleLabel()->getPosition(), Vec2(60, 20));
}

} // namespace

namespace {

struct LookCase {
    const char* name;
    bool enabled;
    bool bright;
    // Decides whether the path of off.png is handed to the button.
    bool withDisabledPicture;
    Button::Picture shown;
    // Whether the normal picture is expected to be tinted dark.
    bool darkened;
};

// Buttons are made without a scene and without a retain, so clearing the pool is what releases
// them.
class ButtonLook : public ::testing::TestWithParam<LookCase> {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
    testsupport::TempDir mDir{"button-look"};
};

TEST_P(ButtonLook, DarkWithoutADisabledPictureIsTheNormalOneDarkened)
{
    const LookCase& c = GetParam();
    testpng::writePng(mDir.file("normal.png"), 60, 30);
    testpng::writePng(mDir.file("off.png"), 60, 30);
    Button* button = Button::create(mDir.file("normal.png"), "", c.withDisabledPicture ? mDir.file("off.png") : "");
    button->setEnabled(c.enabled);
    button->setBright(c.bright);
    EXPECT_EQ(button->getShownPicture(), c.shown);
    EXPECT_EQ(button->isDarkened(), c.darkened);
    // The tint as displayed, so the check covers what reaches the picture and not just the
    // button's flag.
    const Color3B tint = button->getRendererNormal()->getDisplayedColor();
    if (c.darkened)
        EXPECT_LT(tint.r + tint.g + tint.b, 3 * 160);
    else
        EXPECT_EQ(tint, Color3B::WHITE);
    // Bright again: the normal look comes back whole.
    button->setEnabled(true);
    // Both switches go back on, since a case may have turned off either or both. This catches a
    // tint that stays behind.
    button->setBright(true);
    EXPECT_EQ(button->getRendererNormal()->getDisplayedColor(), Color3B::WHITE);
    EXPECT_FALSE(button->isDarkened());
}

// With a disabled picture, either switch turned off selects it and nothing is darkened. Without
// one the normal picture stays, and only a missing bright darkens it: BrightDisabled keeps its
// full colour although it is not enabled. Darkened means a channel sum below 480, against 765 for
// white.
INSTANTIATE_TEST_SUITE_P(
    Looks, ButtonLook,
    ::testing::Values(LookCase{"BrightEnabled", true, true, false, Button::Picture::NORMAL, false},
                      LookCase{"DarkEnabled", true, false, false, Button::Picture::NORMAL, true},
                      LookCase{"DarkDisabled", false, false, false, Button::Picture::NORMAL, true},
                      LookCase{"BrightDisabled", false, true, false, Button::Picture::NORMAL, false},
                      LookCase{"DarkWithItsPicture", true, false, true, Button::Picture::DISABLED, false},
                      LookCase{"DisabledWithItsPicture", false, true, true, Button::Picture::DISABLED, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
