#pragma once

// A battle whose wave has started, for its endings: the rows the results write, refused
// writes, the ending's nodes and the scene that follows.
#include "game/battle/ResolveScenario.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

class OutcomeScenario : public ResolveScenario {
protected:
    // Every `verb` (INSERT or UPDATE) on `table` fails from now on, as on a full disk.
    void refuseWrites(const std::string& table, const std::string& verb)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction(
            table, { "CREATE TRIGGER refuse_" + verb + "_" + table + " BEFORE " + verb + " ON " + table
                     + " BEGIN SELECT RAISE(ABORT, 'refused'); END;" }));
    }
    int diamonds() { return value("diamond", "user_parameter", "id = 1"); }
    void setDiamonds(int amount)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "diamond = " + std::to_string(amount), "id = 1"));
    }
    // The ending's message: the label of the newest comment box.
    std::string comment()
    {
        std::string text;
        for (auto* child : mFight->getChildren())
            if (child->getName() == "commentBox")
                if (auto* label = child->getChildByName<engine::Label*>("comment"))
                    text = label->getString();
        return text;
    }
    float timeScale() const { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }
    engine::Node* rewardBox() const { return mFight->getChildByTag(Fight::TAG_REWARD_BOX + 1); }
};
