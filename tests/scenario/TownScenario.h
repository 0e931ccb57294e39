#pragma once

// The island town through the harness: an installed sample set, the home screen offline, and
// the town entered as the home screen's town tab enters it.
#include "StartupScenario.h"

#include "Town/BootScene.h"
#include "Town/BuildingSprite.h"
#include "Town/CharacterSprite.h"
#include "Town/MapLayer.h"
#include "Town/TownScene.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Seams.h"

#include <cstdio>

class TownScenario : public StartupScenario {
protected:
    static constexpr std::time_t kNow = 1800000000;

    bool offline() const override { return true; }
    void seed(const std::string& dir) override
    {
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
        UD::saveString("LoginBonusDate", "1");
        engine::setClock([this] { return mClock; });
        // No visiting cat comes: every draw answers 1.
        engine::setRandomSource([] { return 1u; });
        seedTown();
    }
    // Buildings and progress of the town before the launch.
    virtual void seedTown() { }

    void TearDown() override
    {
        StartupScenario::TearDown();
        engine::resetClock();
        engine::resetRandomSource();
    }

    static void buy(int id, int level, std::time_t start)
    {
        char key[64];
        std::snprintf(key, sizeof key, "building_%d_bought", id);
        UD::saveBool(key, true);
        std::snprintf(key, sizeof key, "building_%d_level", id);
        UD::saveInt(key, level);
        std::snprintf(key, sizeof key, "building_%d_time", id);
        UD::saveString(key, std::to_string(start));
    }

    static int coins()
    {
        auto rows = WXSqlite::getInstance()->selectData("coin", "user_parameter", "id = 1");
        return rows.empty() ? -1 : rows[0]["coin"];
    }
    static int diamonds()
    {
        auto rows = WXSqlite::getInstance()->selectData("diamond", "user_parameter", "id = 1");
        return rows.empty() ? -1 : rows[0]["diamond"];
    }
    static void setCoins(int value)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "coin = " + std::to_string(value), "id = 1"));
    }

    // As the home screen's town tab does it.
    void enterTown()
    {
        ASSERT_TRUE(waitForScene("Main", 8)) << dumpTree();
        UD::saveString("CurrentBGM", "");
        engine::Director::getInstance()->replaceScene(BootScene::createScene());
        advance(0.1);
        ASSERT_FALSE(findAll("BootScene").empty()) << dumpTree();
    }
    // Through both splashes onto the island.
    void enterIsland()
    {
        enterTown();
        ASSERT_TRUE(waitFor([&] { return town() != nullptr; }, 3)) << dumpTree();
        advance(0.1);
    }

    TownScene* town() const
    {
        auto found = findAll("TownScene");
        return found.empty() ? nullptr : static_cast<TownScene*>(found.front());
    }
    BuildingSprite* building(int id) const { return town()->getMapLayer()->getBuilding(id); }
    // The middle of a building as the player sees it.
    engine::Vec2 centreOf(engine::Node* node) const
    {
        const auto& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // Taps through a cat's speech until it has closed; the number of taps.
    int readSpeech()
    {
        int taps = 0;
        while (!findAll("MissionSerifLayer").empty() && taps < 20) {
            tapAt(320, 450);
            ++taps;
            advance(0.2);
        }
        EXPECT_TRUE(findAll("MissionSerifLayer").empty()) << dumpTree();
        return taps;
    }
    void tapNode(engine::Node* node)
    {
        auto at = centreOf(node);
        tapAt(at.x, at.y);
    }

    std::time_t mClock = kNow;
};
