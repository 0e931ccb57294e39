// The Director hands queued touches to the running scene, except during a fade.
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(TouchDuringFade, NoTouchReachesAnySceneUntilTheFadeHasEnded)
{
    Director* director = Director::getInstance();
    Scene* first = Scene::create();
    int firstHeard = 0;
    auto* firstListener = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch, then returns true to claim it.
    firstListener->onTouchBegan = [&](Touch*, Event*) { return ++firstHeard, true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(firstListener, first);
    director->runWithScene(first);
    director->mainLoop(kFrame);

    Scene* second = Scene::create();
    int secondHeard = 0;
    auto* secondListener = EventListenerTouchOneByOne::create();
    secondListener->onTouchBegan = [&](Touch*, Event*) { return ++secondHeard, true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(secondListener, second);
    director->replaceScene(TransitionFade::create(0.5f, second));
    // This frame lets the queued replacement start, so the loop below begins inside the fade.
    director->mainLoop(kFrame);
    ASSERT_TRUE(director->isInTransition());

    int framesInFade = 0;
    // A 0.5 s fade at 1/60 s a frame takes about 30 frames. The cap of 120 stops a fade that never
    // ends from hanging the test; the check after the loop then fails instead.
    while (director->isInTransition() && framesInFade < 120) {
        EventDispatcher::queueTouch(Touch::Phase::BEGAN, 1, Vec2(5, 5));
        EventDispatcher::queueTouch(Touch::Phase::ENDED, 1, Vec2(5, 5));
        director->mainLoop(kFrame);
        ++framesInFade;
    }
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(firstHeard, 0);
    EXPECT_EQ(secondHeard, 0);

    // Queued during the last fade frame: dropped as well.
    director->mainLoop(kFrame);
    EXPECT_EQ(secondHeard, 0);
    // A fresh touch after the fade must arrive exactly once. Without this step the zeros above
    // could also come from a listener that was never wired up. The first scene has been replaced,
    // so its count stays at zero.
    EventDispatcher::queueTouch(Touch::Phase::BEGAN, 2, Vec2(5, 5));
    director->mainLoop(kFrame);
    EXPECT_EQ(secondHeard, 1);
    EXPECT_EQ(firstHeard, 0);
}

} // namespace
