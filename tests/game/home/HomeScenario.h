#pragma once

// The home screens opened through the harness on the installed sample set, offline, for a
// player past the first run (campaign claimed, grant given) unless a test says otherwise.
#include "scenario/StartupScenario.h"

#include "Common.h"
#include "WXSqlite.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

class HomeScenario : public StartupScenario {
protected:
    bool offline() const override { return true; }

    void seed(const std::string& dir) override
    {
        mDir = dir;
        installSampleSet(dir);
        UD::saveInt("TutorialID", 1);
        UD::saveInt("firstGold", 1);
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("campaign", "id", "1"));
        seedMore(dir);
    }
    virtual void seedMore(const std::string& /*dir*/) {}

    // A table of the resource tree replaced: two header lines, then the rows.
    void writeCsv(const std::string& name, const std::vector<std::string>& rows) const
    {
        const std::string path = mDir + "resource/csv/" + name + ".csv";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path);
        out << "h\nh\n";
        for (const std::string& row : rows)
            out << row << "\n";
    }

    static void addMember(int charaId, int deck, int leader)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->insertData(
            "user_character", "chara_id, level, deck_number, leader_flag",
            std::to_string(charaId) + ", 1, " + std::to_string(deck) + ", " + std::to_string(leader)));
    }
    static int value(const std::string& column, const std::string& table, const std::string& where)
    {
        auto rows = WXSqlite::getInstance()->selectData(column, table, where);
        return rows.empty() || !rows[0].count(column) ? -1 : rows[0].at(column);
    }

    // Runs scene (made after the seed) and lets its fade-less start settle.
    void show(const std::function<engine::Scene*()>& make)
    {
        engine::Director::getInstance()->replaceScene(make());
        frames(2);
    }
    // Settled on a scene named name (or of a root class, for unnamed scenes).
    bool settledOn(const std::string& name, double seconds = 3)
    {
        return waitFor([&] {
            auto* scene = getRunningScene();
            if (!scene || engine::Director::getInstance()->getTransition())
                return false;
            return scene->getName() == name || !findAll(name).empty();
        }, seconds);
    }
    bool hostHeard(const std::string& call) const
    {
        for (const std::string& received : hosttest::receivedCalls())
            if (received == call)
                return true;
        return false;
    }

    std::string mDir;
};
