#pragma once

// The gacha screen through the harness on the installed sample set, offline, for a player
// past the first run with the balance a test sets.
#include "game/gacha_shop/PresentationSteps.h"
#include "game/core/RefuseInserts.h"
#include "game/home/HomeScenario.h"

#include "gacha_shop/Gacha.h"

#include "engine/base/Seams.h"
#include "engine/platform/Audio.h"

#include <string>

class GachaScenario : public HomeScenario {
protected:
    void TearDown() override
    {
        engine::resetRandomSource();
        HomeScenario::TearDown();
    }

    static void setBalance(int diamonds, int crystals)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter",
            "diamond = " + std::to_string(diamonds) + ", crystal = " + std::to_string(crystals), "id = 1"));
    }
    static int balance(const std::string& column) { return value(column, "user_parameter", "id = 1"); }
    static std::size_t rows(const std::string& table)
    {
        return WXSqlite::getInstance()->selectData("*", table, "1").size();
    }
    void refuseInserts(const std::string& table, bool refuse = true) const
    {
        refuseInsertsInto(mDir + "data.sqlite", table, refuse);
    }
    void openKind(int kind)
    {
        show([kind] { return Gacha::createScene(kind); });
    }
    Gacha* gacha() const
    {
        auto found = findAll("Gacha");
        return found.empty() ? nullptr : static_cast<Gacha*>(found[0]);
    }
    // Every draw of engine::arc4random gives value.
    static void drawAlways(uint32_t value)
    {
        engine::setRandomSource([value] { return value; });
    }
    // How often the effect was started since the last clearRecords().
    static int effectCount(const std::string& name)
    {
        int count = 0;
        const std::string tail = "/se/" + name + ".mp3";
        for (const auto& record : engine::Audio::getInstance()->getRecords())
            if (record.operation == "playEffect" && record.path.size() >= tail.size()
                && record.path.compare(record.path.size() - tail.size(), tail.size(), tail) == 0)
                ++count;
        return count;
    }
};
