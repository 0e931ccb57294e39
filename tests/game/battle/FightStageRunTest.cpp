// A whole story stage through the harness: stage 1 (two ordinary waves before the boss) is
// fought wave by wave. In the first wave the party makes a move and the enemies take their
// phase; every enemy falls through the HP change and kill step that a hit runs; each wave
// end counts the stage's progress and runs the party on to the next wave, the second to the
// boss alert and the boss wave, whose last kill ends the battle with the victory.
#include "game/battle/FightTurnScenario.h"

#include <cmath>

namespace {

class FightStageRun : public FightTurns {
protected:
    int value(const std::string& column, const std::string& table, const std::string& where)
    {
        auto rows = WXSqlite::getInstance()->selectData(column, table, where);
        return rows.empty() ? -1 : rows[0][column];
    }
    int progress() { return value("progress", "stage_normal", "id = 1"); }
    int coins() { return value("coin", "user_parameter", "id = 1"); }
    int killsCounted() { return value("progress", "mission", "id = 1"); }

    // Every enemy of the wave takes a hit of its whole HP; no character drops.
    int killWave()
    {
        int killed = 0;
        for (auto& [index, battle] : mFight->mEnemyCharaBattleStatuses) {
            if (battle["currentHP"] <= 0)
                continue;
            battle["dropRate"] = 0;
            mFight->changeHP(1, index, 2, static_cast<int>(std::ceil(battle["currentHP"])));
            ++killed;
        }
        return killed;
    }
};

TEST_F(FightStageRun, ScriptedStageIsFoughtThroughItsWavesToTheBossWave)
{
    std::map<int, int> fire;
    for (const HexCell& cell : { HexCell(0, 0), HexCell(0, 1), HexCell(0, 2) })
        fire[cell.index()] = 1;
    layBoard(fire);
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    frames(1);
    const int coinsBefore = coins();
    const int killsBefore = killsCounted();

    // A move: the leader attacks, the turn passes, the enemies' phase gives the board back.
    trace({ HexCell(0, 0), HexCell(0, 1), HexCell(0, 2) });
    ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 2; }, 5), 0) << "the turn never passed";
    ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 0 && !coverShown(); }, 4), 0);

    int ordinaryKills = 0;
    for (int wave = 1; wave <= 2; ++wave) {
        ordinaryKills += killWave();
        ASSERT_GE(timeUntil([&] { return progress() == wave; }, 5), 0) << "wave " << wave << " was not counted";
        EXPECT_FALSE(mFight->mWaveActive);
        ASSERT_GE(timeUntil([&] { return body(0)->getPlayAnimeName() == "chara1/run"; }, 2), 0)
            << "no run after wave " << wave;
        if (wave == 1) {
            ASSERT_GE(timeUntil([&] { return mFight->getChildByName("waveBox") != nullptr; }, 6), 0);
            EXPECT_EQ(labelText("Fight[0]/waveBox/waveText"), "WAVE 2/3");
            readyWave();
            EXPECT_FALSE(mFight->mBossFlag);
        }
    }
    EXPECT_TRUE(mFight->mBossFlag);
    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("bossAlertModal") != nullptr; }, 3), 0);
    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("bossAlertModal") == nullptr; }, 5), 0);
    readyWave();
    EXPECT_GE(mFight->mBossBGMNo, 1);
    shot("boss wave");
    EXPECT_EQ(coins(), coinsBefore + ordinaryKills) << "one coin for each enemy of an ordinary wave";

    const int bossKills = killWave();
    ASSERT_GE(timeUntil([&] { return !mFight->mPuzzleRunning; }, 5), 0) << "the boss wave's last kill ended nothing";
    EXPECT_FALSE(updateOn());
    EXPECT_EQ(progress(), 2) << "the boss wave is no progress";
    EXPECT_EQ(killsCounted(), killsBefore + ordinaryKills + bossKills);
    EXPECT_EQ(mFight->getChildByName("bossAlertModal"), nullptr);
    EXPECT_TRUE(waitForScene("Main", 6));
}

} // namespace
