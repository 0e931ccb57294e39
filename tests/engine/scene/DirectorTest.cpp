// Scene switches: plain replace at the next frame, the fade's timing and hook order, and
// nodes added while a fade runs.
#include "engine/scene/SceneFixture.h"

#include "engine/base/TaskQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/platform/GLViewImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using scenetest::JournalLayer;

namespace {

// Records scene switches in two lists: layers write their hooks to mJournal under their own names,
// and the Director's callback adds the name of each scene it reports to mChanged. A scene is named
// by its child at index 1, because a new scene already holds one child before the test's layer is
// added.
class DirectorSwitch : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        mScene->addChild(JournalLayer::create("old", &mJournal));
        Director::getInstance()->setSceneChangedCallback([this](Scene* scene) {
            mChanged.push_back(scene->getChildrenCount() > 1 ? scene->getChildren()[1]->getName() : "?");
        });
        // Adding the layer to the running scene has already set off its enter hooks; they are
        // dropped so that tests see just what the switch causes.
        mJournal.clear();
    }
    // The callback points into this fixture; the Director outlives it.
    void TearDown() override
    {
        // Cleared before the base tear-down, so that nothing done to the scenes there can call
        // into this fixture.
        Director::getInstance()->setSceneChangedCallback(nullptr);
        SceneFixture::TearDown();
    }
    Scene* makeScene(const std::string& name)
    {
        Scene* scene = Scene::create();
        scene->addChild(JournalLayer::create(name, &mJournal));
        return scene;
    }

    std::vector<std::string> mJournal;
    std::vector<std::string> mChanged;
};

// The request is merely held until the frame begins. The old scene then goes through both of its
// exit hooks before the new one enters, and the new one finishes entering in that same frame.
TEST_F(DirectorSwitch, PlainReplaceTakesEffectAtTheNextFrame)
{
    Scene* next = makeScene("new");
    Director::getInstance()->replaceScene(next);
    EXPECT_EQ(running(), mScene);
    EXPECT_TRUE(mJournal.empty());
    frames(1);
    EXPECT_EQ(running(), next);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(mJournal, (std::vector<std::string>{"old:exitStart", "old:exit", "new:enter", "new:finish"}));
    EXPECT_EQ(mChanged, (std::vector<std::string>{"new"}));
}

// A later request takes the place of the pending one, so the first scene is not reported as a
// change at all.
TEST_F(DirectorSwitch, LastReplaceOfAFrameWins)
{
    Director::getInstance()->replaceScene(makeScene("first"));
    Scene* second = makeScene("second");
    Director::getInstance()->replaceScene(second);
    frames(1);
    EXPECT_EQ(running(), second);
    EXPECT_EQ(mChanged, (std::vector<std::string>{"second"}));
}

TEST_F(DirectorSwitch, FadeTimingAndHookOrder)
{
    Scene* next = makeScene("new");
    // A weak reference lets the test see the old scene being freed when the fade ends, without
    // keeping it alive itself.
    WeakRef<Scene> outgoing(mScene);
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    frames(1);
    // Frame 1 starts the fade: the incoming scene runs at once, the old one is still there.
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_EQ(running(), next);
    EXPECT_EQ(mJournal, (std::vector<std::string>{"old:exitStart", "new:enter"}));
    EXPECT_EQ(mChanged, (std::vector<std::string>{"new"}));
    TransitionFade* fade = Director::getInstance()->getTransition();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getOutScene(), outgoing.get());
    EXPECT_EQ(fade->getShownScene(), outgoing.get());

    // The starting frame counts towards the fade, so 1 + 14 frames of 1/60 s make half of the 0.5
    // s. The cover may be one step short of 255 through rounding.
    frames(14); // 15 frames = 0.25 s: black
    EXPECT_NEAR(fade->getProgress(), 0.5f, 1e-3);
    EXPECT_GE(fade->getCoverOpacity(), 254);
    frames(14);
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_EQ(fade->getShownScene(), next);
    // Between the first frame and the last no hook runs, even though the shown scene changes at
    // the half-way point.
    EXPECT_EQ(mJournal.size(), 2u);

    frames(1); // 30 frames = 0.5 s
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    // The two halves kept back at the start follow in the last frame, the old scene's exit first
    // and then the new scene's finish.
    EXPECT_EQ(mJournal, (std::vector<std::string>{"old:exitStart", "new:enter", "old:exit", "new:finish"}));
    EXPECT_FALSE(outgoing);
    // The change was reported when the fade began; its end must not report it a second time.
    EXPECT_EQ(mChanged.size(), 1u);
}

TEST_F(DirectorSwitch, BothScenesKeepTheirTimersDuringAFade)
{
    Scene* next = makeScene("new");
    int oldTicks = 0, newTicks = 0;
    mScene->schedule([&](float) { ++oldTicks; }, "old");
    next->schedule([&](float) { ++newTicks; }, "new");
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    frames(10);
    EXPECT_EQ(oldTicks, 10);
    EXPECT_EQ(newTicks, 10);
    // That makes 40 frames in all, 10 more than the fade's 30, so the new scene's count runs on
    // while the old one's stops.
    frames(30);
    EXPECT_EQ(oldTicks, 30); // every frame of the fade, its last included, then no more
    EXPECT_EQ(newTicks, 40);
}

TEST_F(DirectorSwitch, ChildAddedDuringAFadeEntersNowAndFinishesWithTheFade)
{
    Scene* next = makeScene("new");
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    frames(5);
    mJournal.clear();
    // Index 1 is the journal layer of the new scene, so the late layer sits one level below it. It
    // enters at once because its parent already has, but its finish has to wait for the parent's.
    next->getChildren()[1]->addChild(JournalLayer::create("late", &mJournal));
    EXPECT_EQ(mJournal, (std::vector<std::string>{"late:enter"}));
    frames(25);
    // The journal notes a hook after the base has passed it on to the children.
    EXPECT_EQ(mJournal, (std::vector<std::string>{"late:enter", "old:exit", "late:finish", "new:finish"}));
    mJournal.clear();
    next->addChild(JournalLayer::create("after", &mJournal));
    // Once the fade is over the scene has finished entering, so a child added now gets both hooks
    // straight away.
    EXPECT_EQ(mJournal, (std::vector<std::string>{"after:enter", "after:finish"}));
}

TEST_F(DirectorSwitch, GameThreadQueueRunsInArrivalOrderAtTheFrameStart)
{
    std::vector<int> order;
    // order is captured by reference and must outlive the frame that runs the tasks, while i is
    // copied because the loop has ended by then.
    for (int i = 0; i < 3; ++i)
        GameThreadQueue::getInstance().post([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

using DirectorView = scenetest::PoolDrained<>;

TEST_F(DirectorView, ShowAllKeepsTheWholeDesignAreaVisible)
{
    auto* director = Director::getInstance();
    GLView* view = GLView::createHeadless("test", Size(1080, 1920));
    director->setOpenGLView(view);
    director->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director->getVisibleSize(), Size(640, 1136));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_EQ(director->getWinSize(), Size(640, 1136));
    // 1080 / 640 < 1920 / 1136: width decides, with bands above and below.
    EXPECT_FLOAT_EQ(view->getScaleX(), 1080.f / 640);
    EXPECT_GT(view->getViewPortRect().origin.y, 0);
    Vec2 centre = view->convertFrameToDesign(Vec2(540, 960));
    EXPECT_NEAR(centre.x, 320, 1e-3);
    EXPECT_NEAR(centre.y, 568, 1e-3);
    // The Director outlives the test, so the view is detached again.
    director->setOpenGLView(nullptr);
}

TEST_F(DirectorView, FactoryMakesTheNamedView)
{
    std::string asked;
    // The factory writes to a local by reference, so it has to be removed before the test returns.
    // With none set, create falls back to a view of the default frame size.
    GLView::setFactory([&](const std::string& name) {
        asked = name;
        return GLView::createHeadless(name, Size(320, 568));
    });
    GLView* view = GLViewImpl::create("brightmoor");
    EXPECT_EQ(asked, "brightmoor");
    EXPECT_EQ(view->getFrameSize(), Size(320, 568));
    GLView::setFactory(nullptr);
    EXPECT_EQ(GLView::create("plain")->getFrameSize(), GLView::DEFAULT_FRAME_SIZE);
}

} // namespace
