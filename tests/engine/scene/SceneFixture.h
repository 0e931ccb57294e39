#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenetest {

constexpr float kFrame = 1.0f / 60.0f;

// Ends the test as a frame ends: what only the autorelease pool still holds is released, so
// a node that something else keeps shows up as a leak.
template <class Base = ::testing::Test>
class PoolDrained : public Base {
protected:
    void TearDown() override
    {
        Base::TearDown();
        engine::AutoreleasePool::getInstance().clear();
    }
};

// Records lifecycle hooks as "<name>:<hook>" into a shared journal.
class JournalLayer : public engine::Layer {
public:
    static JournalLayer* create(const std::string& name, std::vector<std::string>* journal)
    {
        auto* layer = new JournalLayer();
        layer->init();
        layer->setName(name);
        layer->mJournal = journal;
        layer->autorelease();
        return layer;
    }
    void onEnter() override { Layer::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { Layer::onEnterTransitionDidFinish(); note("finish"); }
    void onExitTransitionDidStart() override { Layer::onExitTransitionDidStart(); note("exitStart"); }
    void onExit() override { Layer::onExit(); note("exit"); }

private:
    void note(const char* hook) { mJournal->push_back(getName() + ":" + hook); }
    std::vector<std::string>* mJournal = nullptr;
};

// A running first scene and frames of 1/60 s through the Director.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::getInstance()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        mScene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(mScene);
    }
    void TearDown() override { engine::Director::getInstance()->purge(); }
    static void frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance()->mainLoop(dt);
    }
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    engine::Scene* mScene = nullptr;
};

} // namespace scenetest
