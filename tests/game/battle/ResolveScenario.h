#pragma once

// A stage battle on the sample set whose wave has started, for the hits, statuses, HP changes,
// kills and drops: the combatants' tables, rows of the "rate" table rewritten in place, and
// draws scripted ahead of the scenario's own.
#include "game/battle/FightScenario.h"

#include "Common.h"
#include "WXSqlite.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "sskit/Player.h"

#include <fstream>
#include <sstream>

class ResolveScenario : public FightScenario {
protected:
    // Opens the first stage and runs until its wave's turn has started. The line-up's draws:
    // `mLineUpDraws` (two enemies when empty).
    void openWave(int mode = Fight::MODE_STAGE)
    {
        layBoard({});
        ASSERT_TRUE(open(mode));
        readyWave();
        // The icon cycle runs when a test calls it.
        mFight->unschedule(schedule_selector(Fight::updateSkillBDIcon));
    }

    // The next draws, ahead of everything the scenario has queued.
    void scriptNext(std::initializer_list<uint32_t> draws) { mDraws.insert(mDraws.begin(), draws); }

    // Column 2 of "rate" row `id` becomes `value` (the battle reads the file on every call).
    void setRate(int id, float value)
    {
        const std::string path = writablePath() + "resource/csv/rate.csv";
        std::ifstream in(path);
        std::stringstream out;
        std::string line;
        for (int n = 0; std::getline(in, line); ++n) {
            if (n >= 2 && std::stoi(line) == id)
                line = std::to_string(id) + ",rate," + std::to_string(value);
            out << line << "\n";
        }
        in.close();
        std::ofstream(path) << out.str();
        ASSERT_FLOAT_EQ(Common::getInstance()->getRate(id), value);
    }

    std::map<std::string, float>& enemyHP(int index) { return mFight->mEnemyCharaBattleStatuses[index]; }
    std::map<std::string, float>& memberHP(int slot) { return Common::getInstance()->mUserCharaBattleStatuses[slot]; }
    void setHP(std::map<std::string, float>& stats, float current, float max)
    {
        stats["maxHP"] = max;
        stats["currentHP"] = current;
    }

    engine::Node* enemyBar(int index) { return mFight->getChildByTag(Fight::TAG_ENEMY_HP + index); }
    engine::Node* enemyBody(int index) { return mFight->getChildByTag(Fight::TAG_ENEMY_BODY + index); }

    // The floating numbers on the layer, by their text.
    std::vector<engine::Label*> numbers()
    {
        std::vector<engine::Label*> found;
        for (auto* child : mFight->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && child->getLocalZOrder() == 50)
                found.push_back(label);
        return found;
    }
    std::vector<std::string> numberTexts()
    {
        std::vector<std::string> texts;
        for (auto* label : numbers())
            texts.push_back(label->getString());
        return texts;
    }

    int value(const std::string& column, const std::string& table, const std::string& where)
    {
        auto rows = WXSqlite::getInstance()->selectData(column, table, where);
        return rows.empty() ? -1 : rows[0][column];
    }
    int count(const std::string& table, const std::string& where = "1 = 1") { return value("count(*)", table, where); }
    int coins() { return value("coin", "user_parameter", "id = 1"); }
    int mission(int id) { return value("progress", "mission", "id = " + std::to_string(id)); }
};
