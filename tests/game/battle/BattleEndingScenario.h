#pragma once

// The older battle screen brought to its endings: both sides' gauges held back so that nobody
// acts unless a test says so, hits through changeHP as the resolution deals them, and the rows,
// boxes and screens that follow.
#include "game/battle/BattleScenario.h"

#include "engine/scene/Label.h"
#include "engine/time/Scheduler.h"

#include <string>

class BattleEndingScenario : public BattleScenario {
protected:
    // Opens `mode` and holds every gauge back (a fill would take 1000 s).
    Battle* openHeld(int mode, int stageType = 1, int stageID = 1)
    {
        if (!open(mode, stageType, stageID))
            return nullptr;
        onlyMemberRuns(0, 1000.0f, 100);
        return mBattle;
    }

    // A hit of `amount` (an ordinary one), as the resolution deals it.
    void hit(int side, int index, int amount = 99999) { mBattle->changeHP(side, index, 2, amount); }
    void wipeParty()
    {
        for (const auto& [slot, stats] : Common::getInstance()->mUserCharaBattleStatuses)
            hit(Battle::SIDE_PARTY, slot);
    }
    void killEnemies()
    {
        for (const auto& [index, stats] : mBattle->mEnemyCharaBattleStatuses)
            hit(Battle::SIDE_ENEMY, index);
    }

    // The class of the running screen's layer is there (for the scenes without a name).
    bool shows(const std::string& className) const { return !findAll(className).empty(); }
    bool waitForLayer(const std::string& className, double seconds)
    {
        return waitFor([&] { return shows(className); }, seconds);
    }

    // The newest comment box's line.
    std::string comment() const
    {
        std::string text;
        for (auto* child : mBattle->getChildren())
            if (child->getName() == "commentBox")
                if (auto* label = child->getChildByName<engine::Label*>("comment"))
                    text = label->getString();
        return text;
    }
    engine::Node* newestComment() const
    {
        engine::Node* found = nullptr;
        for (auto* child : mBattle->getChildren())
            if (child->getName() == "commentBox")
                found = child;
        return found;
    }

    int value(const std::string& column, const std::string& table, const std::string& where)
    {
        auto rows = WXSqlite::getInstance()->selectData(column, table, where);
        return rows.empty() || !rows[0].count(column) ? -1 : rows[0][column];
    }
    int mission(int id) { return value("progress", "mission", "id = " + std::to_string(id)); }
    int diamonds() { return value("diamond", "user_parameter", "id = 1"); }
    void setDiamonds(int amount)
    {
        ASSERT_TRUE(
            WXSqlite::getInstance()->updateData("user_parameter", "diamond = " + std::to_string(amount), "id = 1"));
    }
    // Every `verb` (INSERT or UPDATE) on `table` fails from now on, as on a full disk.
    void refuseWrites(const std::string& table, const std::string& verb)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction(table,
            { "CREATE TRIGGER refuse_" + verb + "_" + table + " BEFORE " + verb + " ON " + table
                + " BEGIN SELECT RAISE(ABORT, 'refused'); END;" }));
    }
    float timeScale() const { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }
    float visibleHeight() const { return engine::Director::getInstance()->getVisibleSize().height; }
};
