#pragma once

// The older battle screen opened through the harness on the live battle's set-up (the deck of
// four, charas 1-4 at level 5, chara 1 leading) with a scripted random source: the draws queued
// in mDraws first, then 0.
#include "game/battle/FightScenario.h"

#include "battle/Battle.h"

#include "Common.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Seams.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"

#include <deque>
#include <string>
#include <vector>

class BattleScenario : public FightScenario {
protected:
    // Story stage 1 (kind 1): its boss row stands fixed, one more enemy is drawn.
    Battle* open(int mode, int stageType = 1, int stageID = 1)
    {
        auto* common = Common::getInstance();
        common->mStageType = stageType;
        common->mStageID = stageID;
        engine::setRandomSource([this] {
            if (mDraws.empty())
                return 0u;
            const uint32_t next = mDraws.front();
            mDraws.pop_front();
            return next;
        });
        auto* scene = Battle::createScene(mode);
        // The start gauges, before any frame fills them.
        mStartGauges.clear();
        for (engine::Node* child : scene->getChildren())
            for (int slot = 0; slot < Battle::PLACES && dynamic_cast<Battle*>(child); ++slot)
                if (auto* holder = child->getChildByTag(Battle::TAG_GAUGE + slot))
                    mStartGauges.push_back(
                        static_cast<engine::ProgressTimer*>(holder->getChildByName("timerMP"))->getPercentage());
        engine::Director::getInstance()->replaceScene(scene);
        frames(2);
        auto found = findAll("Battle");
        EXPECT_EQ(found.size(), 1u) << dumpTree();
        mBattle = found.empty() ? nullptr : static_cast<Battle*>(found.front());
        return mBattle;
    }

    bool clockRunning() const { return mBattle->isScheduled(schedule_selector(Battle::update)); }

    engine::ProgressTimer* gauge(bool party, int index) const
    {
        const int tag = (party ? Battle::TAG_GAUGE : Battle::TAG_ENEMY_GAUGE) + index;
        return static_cast<engine::ProgressTimer*>(find("Battle[0]/#" + std::to_string(tag) + "/timerMP"));
    }

    // Every gauge empty and so slow that none fills within the test, but the party's `slot`.
    void onlyMemberRuns(int slot, float seconds, int rate)
    {
        auto* common = Common::getInstance();
        for (auto& [s, speeds] : common->mUserCharaSpeeds)
            speeds["currentSpeed"] = s == slot ? seconds : 1000.0f;
        for (auto& [i, speeds] : mBattle->mEnemyCharaSpeeds)
            speeds["currentSpeed"] = 1000.0f;
        common->mUserCharaSkillBDRates[slot][5] = rate;
        for (int k = 0; k < Battle::PLACES; ++k)
            for (bool party : { true, false })
                if (tryFind("Battle[0]/#" + std::to_string((party ? Battle::TAG_GAUGE : Battle::TAG_ENEMY_GAUGE) + k)))
                    gauge(party, k)->setPercentage(0);
    }

    std::vector<float> mStartGauges;
    Battle* mBattle = nullptr;
};
