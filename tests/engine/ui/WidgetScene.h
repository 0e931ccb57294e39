#pragma once

// A scene of its own for widget tests, with touches dispatched straight into it.
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

class WidgetScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        mScene = engine::Scene::create();
        mScene->retain();
    }
    void TearDown() override
    {
        engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
        mScene->release();
        engine::AutoreleasePool::getInstance().clear();
    }
    void touch(engine::Touch::Phase phase, float x, float y)
    {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 1, engine::Vec2(x, y), mScene);
    }
    void press(float x, float y)
    {
        touch(engine::Touch::Phase::BEGAN, x, y);
        touch(engine::Touch::Phase::ENDED, x, y);
    }

    engine::Scene* mScene = nullptr;
};
