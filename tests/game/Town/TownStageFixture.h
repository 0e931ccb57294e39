#pragma once

#include "TownFixture.h"
#include "support/TestPng.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

// TownFixture with a running scene, so that nodes enter and actions and timers run.
class TownStageFixture : public TownFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void startStage()
    {
        engine::Director::getInstance()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
        mScene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(mScene);
        frames(1);
    }
    void TearDown() override
    {
        engine::Director::getInstance()->purge();
        TownFixture::TearDown();
    }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
    }
    // A picture in the town's folder, found through the search path set here.
    void picture(const std::string& name, int width, int height)
    {
        std::filesystem::create_directories(
            std::filesystem::path(writable() + "resource/town/res/" + name).parent_path());
        ASSERT_TRUE(testpng::writePng(writable() + "resource/town/res/" + name, width, height));
        engine::FileUtils::getInstance()->setSearchPaths({ writable() + "resource/town/res" });
    }

    engine::Scene* mScene = nullptr;
};
