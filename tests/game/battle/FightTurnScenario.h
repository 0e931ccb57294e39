#pragma once

// The battle's turns through the harness: the deck of FightScenario with learned skills
// (chara 1: skills 1 and 2, the second spent; chara 2: skills 3 and 9; chara 4: skills 1 and
// 10), and helpers that read the turn engine as a player sees it.
#include "game/battle/FightScenario.h"

#include "Common.h"

#include "engine/scene/Label.h"
#include "engine/time/Scheduler.h"
#include "sskit/Player.h"

#include <string>
#include <vector>

class FightTurns : public FightScenario {
protected:
    void seed(const std::string& dir) override
    {
        FightScenario::seed(dir);
        const char* const skills[] = { "1, 1, 2", "1, 2, 0", "2, 3, 1", "2, 9, 1", "4, 1, 2", "4, 10, 1" };
        for (const char* row : skills)
            ASSERT_TRUE(
                WXSqlite::getInstance()->insertData("character_skill", "user_character_id, skill_id, count", row));
    }

    // Opens a story stage and runs until its first wave takes moves.
    void openWave()
    {
        layBoard({});
        ASSERT_TRUE(open(Fight::MODE_STAGE));
        readyWave();
        frames(1);
    }

    std::string counterPath(int slot)
    {
        return "Fight[0]/#" + std::to_string(Fight::TAG_HP_GAUGE + slot) + "/skillCounter";
    }
    void setCounter(int slot, int value)
    {
        auto* label = dynamic_cast<engine::Label*>(find(counterPath(slot)));
        ASSERT_NE(label, nullptr);
        label->setString(std::to_string(value));
    }
    ss::Player* body(int tag) { return dynamic_cast<ss::Player*>(find("Fight[0]/#" + std::to_string(tag))); }
    std::string commentText()
    {
        return tryFind("Fight[0]/commentBox/comment") ? labelText("Fight[0]/commentBox/comment") : std::string();
    }
    // Puts draws in front of the script: the next draws the game makes.
    void scriptNext(const std::vector<uint32_t>& draws) { mDraws.insert(mDraws.begin(), draws.begin(), draws.end()); }
    // What the end-of-move step leaves: the party's actions are over.
    void endPartyMove() { mFight->currentTurnType = 1; }
    bool updateOn() const { return mFight->isScheduled(schedule_selector(Fight::update)); }
};
