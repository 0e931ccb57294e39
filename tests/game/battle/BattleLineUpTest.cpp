// The older battle screen's arena line-ups: saved HP, enemies down earlier in the round, a PVP
// opponent at full strength, and what the auto battle shows in its header.
#include "game/battle/BattleScenario.h"

#include "engine/ui/PageView.h"

#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/time/Scheduler.h"

namespace {

// The tests write saved rows or opponent values, set the arena mode and only then open the battle,
// since the line-up is built while the screen opens. They then compare the battle's own maps with
// the node tree. Both sides of that comparison use the enemy's position as key: its body has tag 5
// plus the position and its HP bar's holder 20 plus it. hpPercent reads the bar on screen, so a
// right value in the maps with a wrong bar still fails.
class BattleArena : public BattleScenario {
protected:
    float hpPercent(int index) const
    {
        return static_cast<engine::ProgressTimer*>(find("Battle[0]/#" + std::to_string(20 + index) + "/timerHP"))
            ->getPercentage();
    }
};

TEST_F(BattleArena, SavedHPShowsAndAnEnemyDownEarlierLeavesAGap)
{
    // Row 1 has a maximum but no HP left, which makes it an enemy already beaten; row 2 still
    // stands at 40 of 100.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_enemy", "max_hp = 300, current_hp = 0", "id = 1"));
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_enemy", "max_hp = 100, current_hp = 40", "id = 2"));
    Common::getInstance()->mArenaMode = 2;
    // The beaten enemy is still counted here, so the single entry found below comes from the
    // battle leaving it out and not from a short sample.
    ASSERT_EQ(Common::getInstance()->getCurrentArenaEnemyCharacters().size(), 2u) << "the sample round's two";
    ASSERT_NE(open(Battle::MODE_ARENA), nullptr);
    shot("arena-gap");

    ASSERT_EQ(mBattle->mEnemyCharaStatuses.size(), 1u);
    // The survivor keeps key 1 instead of moving up to 0. Its body is therefore at tag 6, while
    // tags 5 and 20, which belong to position 0, stay empty.
    EXPECT_EQ(mBattle->mEnemyCharaStatuses.count(1), 1u);
    EXPECT_EQ(mBattle->mEnemyCharaSkillIndex.count(0), 0u);
    EXPECT_EQ(tryFind("Battle[0]/#5"), nullptr);
    EXPECT_EQ(tryFind("Battle[0]/#20"), nullptr);
    EXPECT_NE(tryFind("Battle[0]/#6"), nullptr);
    EXPECT_FLOAT_EQ(mBattle->mEnemyCharaBattleStatuses[1]["maxHP"], 100);
    EXPECT_FLOAT_EQ(mBattle->mEnemyCharaBattleStatuses[1]["currentHP"], 40);
    EXPECT_FLOAT_EQ(hpPercent(1), 40);
    EXPECT_TRUE(clockRunning()) << "the first placed enemy starts the clock";
    EXPECT_NE(tryFind("Battle[0]/autoButton"), nullptr);
    EXPECT_NE(tryFind("Battle[0]/headerBG/statusButton"), nullptr);
}

TEST_F(BattleArena, NoEnemyLeftLeavesTheClockOff)
{
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_enemy", "max_hp = 0, current_hp = 0", "id > 0"));
    Common::getInstance()->mArenaMode = 2;
    ASSERT_NE(open(Battle::MODE_ARENA), nullptr);
    EXPECT_TRUE(mBattle->mEnemyCharaStatuses.empty());
    EXPECT_FALSE(mBattle->mIconShowFlag);
    EXPECT_FALSE(clockRunning());
    // The icon update is scheduled apart from the gauge clock, so it needs its own check that it
    // never started.
    EXPECT_FALSE(mBattle->isScheduled(schedule_selector(Battle::updateSkillBDIcon)));
    EXPECT_NE(mBattle->getChildByTag(0), nullptr) << "the party still stands";
}

TEST_F(BattleArena, APVPOpponentFightsWithItsOwnValuesAtFullHP)
{
    // No saved rows stand for an opponent; these would leave everyone out.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_enemy", "max_hp = 0, current_hp = 0", "id > 0"));
    // The saved names count characters from 1 while the battle's maps count from 0: Chara1 becomes
    // enemy 0 and Chara2 enemy 1.
    UD::saveInt("PVPEnemy1Chara1ID", 2);
    UD::saveInt("PVPEnemy1Chara1Level", 3);
    UD::saveInt("PVPEnemy1Chara2ID", 3);
    UD::saveInt("PVPEnemy1Chara2Level", 1);
    auto* common = Common::getInstance();
    // Mode 3 together with opponent number 1 selects the values saved above under PVPEnemy1.
    common->mArenaMode = 3;
    common->mPVPEnemyNo = 1;
    ASSERT_NE(open(Battle::MODE_ARENA), nullptr);

    const Common::Table levels = common->getCSV("chara/chara_2");
    ASSERT_EQ(mBattle->mEnemyCharaStatuses.size(), 2u);
    EXPECT_EQ(mBattle->mEnemyCharaStatuses[0]["level"], 3);
    // Level 3 is read from row 2, one less than the level. Column 6 holds the max HP and column 9,
    // used below, the speed.
    const float own = common->cellFloat(levels, 2, 6);
    EXPECT_FLOAT_EQ(mBattle->mEnemyCharaBattleStatuses[0]["maxHP"], own);
    EXPECT_FLOAT_EQ(mBattle->mEnemyCharaBattleStatuses[0]["currentHP"], own);
    EXPECT_FLOAT_EQ(mBattle->mEnemyCharaSpeeds[0]["currentSpeed"], common->cellFloat(levels, 2, 9));
    EXPECT_FLOAT_EQ(hpPercent(0), 100);
    EXPECT_FLOAT_EQ(hpPercent(1), 100);
}

TEST_F(BattleArena, TheAutoBattlePlaysByItselfAndCountsItsBudgetInRealSeconds)
{
    auto* common = Common::getInstance();
    common->mArenaMode = 2;
    // The budget must outlast the few real seconds this test runs, or the battle could stop for
    // lack of time.
    common->mAutoBattleSeconds = 30;
    ASSERT_NE(open(Battle::MODE_ARENA_AUTO), nullptr);
    shot("arena-auto");
    EXPECT_TRUE(mBattle->mAutoModeFlag);
    EXPECT_EQ(tryFind("Battle[0]/autoButton"), nullptr);
    EXPECT_EQ(tryFind("Battle[0]/headerBG/statusButton"), nullptr);
    EXPECT_NE(tryFind("Battle[0]/headerBG/helpButton"), nullptr);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 5);
    ASSERT_NE(tryFind("Battle[0]/headerBG/autoBattleSecondsText"), nullptr);

    // Five times faster: one real second of frames takes one second off the budget.
    const float before = common->mAutoBattleSeconds;
    // The scheduler runs at scale 5, so a budget counted in scaled time would lose about five here
    // instead of one.
    advance(1);
    EXPECT_NEAR(common->mAutoBattleSeconds, before - 1.0f, 0.05f);
    EXPECT_EQ(labelText("Battle[0]/headerBG/autoBattleSecondsText"),
              common->formatText(60, { static_cast<double>(common->mAutoBattleSeconds) }));
    // Nobody waits for a player: no window opens, and every action hands the clock on.
    auto* list = static_cast<engine::ui::PageView*>(find("Battle[0]/#107"));
    EXPECT_EQ(list->getPageCount(), 0u);
    // An action may be playing at this moment with the clock off, so the check waits for it to
    // come back and also accepts a battle that ended meanwhile.
    EXPECT_TRUE(waitFor([&] { return clockRunning() || !mBattle->mIconShowFlag; }, 2)) << "the battle went on or ended";
    EXPECT_EQ(list->getPageCount(), 0u);
}

} // namespace
