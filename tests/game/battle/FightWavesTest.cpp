// The turn engine and the wave flow through the harness: enemy turns counted down to an
// attack and the input handed back, status ticks and a lost turn, the enemy's choice, the
// wave end waiting for the egg, a busy member and the last kill effect, the party's run to
// the next wave, the boss alert, a wipe after the last kill, the arena's hand-over, and
// line-ups that come with nobody alive.
#include "game/battle/FightTurnScenario.h"

#include "engine/platform/Audio.h"

#include <fstream>

namespace {

// Runs turns and wave changes in simulated time and measures when control is handed over.
// currentTurnType carries it: 0 lets the player move, 1 means the party's actions are over, 2 is
// the enemies' turn, and then it returns to 0. Fight::update is unscheduled while an enemy acts or
// a wave closes, so updateOn tells whether the turn engine is waiting. The tests open a wave,
// force speeds, counters, flags or draws, step frames and compare the elapsed time. Tolerances are
// multiples of this frame length because delays end on frame boundaries.
constexpr double kFrame = 1.0 / 60;

class FightWaves : public FightTurns {
protected:
    // -1 marks a stage without a row, as distinct from 0, an open stage with no wave won.
    int progress(int stage = 1)
    {
        auto rows = WXSqlite::getInstance()->selectData("progress", "stage_normal", "id = " + std::to_string(stage));
        return rows.empty() ? -1 : rows[0]["progress"];
    }
    // What the kills of the whole wave leave behind, up to the last kill effect's end.
    void killWave(bool effectEnded)
    {
        // Set by hand, without attacks, so that a test decides in which order the conditions for
        // the wave's end come true. With effectEnded false the last kill effect counts as still
        // running and holds the end back.
        for (auto& [index, battle] : mFight->mEnemyCharaBattleStatuses)
            battle["currentHP"] = 0;
        mFight->mWaveCleared = true;
        mFight->mAllEnemiesKilled = effectEnded;
    }
    bool audioHas(const std::string& operation)
    {
        // Records pile up until clearRecords, so a caller that asks about a recent operation has
        // to clear them first.
        for (const auto& record : engine::Audio::getInstance()->getRecords())
            if (record.operation == operation)
                return true;
        return false;
    }
};

TEST_F(FightWaves, EnemyTurnsCountDownAndTheDueEnemyAttacksThenHandsTheBoardBack)
{
    openWave();
    // 2.4 turns rounds up to 3; the second enemy is too slow to act here.
    mFight->mEnemyCharaSpeeds[0]["currentSpeed"] = 2.4f;
    mFight->mEnemyCharaSpeeds[1]["currentSpeed"] = 9.0f;
    const std::string countdown = "Fight[0]/#" + std::to_string(Fight::TAG_ENEMY_HP) + "/enemyTurn";
    // The display goes down to 2 and 1 on two turns in which nobody acts, and the attack falls on
    // the third.
    for (const char* shown : { "2", "1" }) {
        endPartyMove();
        frames(1);
        EXPECT_EQ(mFight->currentTurnType, 2);
        EXPECT_EQ(labelText(countdown), shown);
        EXPECT_TRUE(updateOn()) << "nobody acted";
        // With nobody acting the engine stays scheduled and gives the board back after a fixed 0.3
        // s.
        const double back = timeUntil([&] { return mFight->currentTurnType == 0; }, 1);
        EXPECT_NEAR(back, 0.3, 1.5 * kFrame) << shown;
        EXPECT_FALSE(coverShown());
    }

    auto* enemy = body(Fight::TAG_ENEMY_BODY);
    const float home = enemy->getPositionX();
    const std::string ssid = std::to_string(mFight->mEnemyCharaStatuses[0]["SSID"]);
    // Reading the sounds also empties the list, so a call whose result is ignored discards what
    // was played so far.
    sounds();
    scriptNext({ 50 }); // above 19: the basic attack
    endPartyMove();
    frames(1);
    // frames(1) has already used up the frame in which the turn began, so the start lies one frame
    // back.
    const double start = getElapsed() - kFrame;
    EXPECT_EQ(labelText(countdown), "3") << "the count starts again on the turn it acts";
    EXPECT_EQ(mFight->mEnemyCharaTurn[0], 0);
    EXPECT_FALSE(updateOn()) << "the turn engine waits for the enemy";
    EXPECT_EQ(mFight->mEnemyCharaSkillIndex[0], 0);
    EXPECT_EQ(commentText(), "通常攻撃");
    EXPECT_EQ(enemy->getPlayAnimeName(), "chara" + ssid + "/run");

    ASSERT_GE(timeUntil([&] { return enemy->getPlayAnimeName() == "chara" + ssid + "/attack"; }, 1), 0);
    EXPECT_NEAR(getElapsed() - start, 0.55, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(enemy->getPositionX(), home - 80) << "it ran out towards the party";
    EXPECT_FLOAT_EQ(enemy->getStep(), 5.0f);
    shot("enemy phase");

    ASSERT_GE(timeUntil([&] { return enemy->getPlayAnimeName() == "chara" + ssid + "/stay"; }, 1), 0);
    EXPECT_NEAR(getElapsed() - start, 1.07, 1.5 * kFrame) << "back after the resolution's run-back";
    EXPECT_FLOAT_EQ(enemy->getPositionX(), home);
    // The engine runs again as soon as the enemy is home, but the turn type stays 2 for about 1.1
    // s more. A scheduled update therefore does not mean that the player may move yet.
    EXPECT_TRUE(updateOn());
    EXPECT_EQ(mFight->currentTurnType, 2);
    ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 0; }, 2), 0);
    EXPECT_NEAR(getElapsed() - start, 2.19, 2.5 * kFrame) << "three chained delays, each ending on a frame";
    EXPECT_FALSE(coverShown());
    // Nothing left over of that turn passes it again.
    advance(2.0);
    EXPECT_EQ(mFight->currentTurnType, 0);
}

TEST_F(FightWaves, DueEnemyTicksItsStatusesFirstAndMayLoseItsTurn)
{
    openWave();
    mFight->mEnemyCharaSpeeds[1]["currentSpeed"] = 9.0f;
    auto& enemy = mFight->mEnemyCharaBattleStatuses[0];
    enemy["dropRate"] = 0;
    const std::string ssid = std::to_string(mFight->mEnemyCharaStatuses[0]["SSID"]);
    // Poison takes 5 % of 100 a tick; stun costs the turn below 30 on its draw, which comes
    // before the tick. The tick's floating number draws its two offsets.
    const struct {
        const char* name;
        // 29 loses the turn and 30 does not. The third case passes the stun check with 99 and is
        // stopped by the poison instead, since 5 HP less 5 leaves 0.
        uint32_t stunDraw;
        float hp;
        bool acts;
    } cases[] = {
        { "stunned", 29, 100, false },
        { "free", 30, 100, true },
        { "killedByItsPoison", 99, 5, false },
    };
    for (const auto& c : cases) {
        enemy["maxHP"] = 100;
        enemy["currentHP"] = c.hp;
        mFight->mEnemyCharaSkillStatus[0][1] = 2;
        mFight->mEnemyCharaSkillStatus[0][3] = 2;
        // With 5 turns already counted this enemy is due on the very next turn, so no countdown
        // has to be played.
        mFight->mEnemyCharaTurn[0] = 5;
        // Takes away the previous case's announcement, so that an empty text means nothing was
        // announced this time.
        mFight->removeChildByName("commentBox");
        // In order: the stun check, the two offsets of the poison's number, and the choice of
        // attack, where 50 gives the basic one. A case that does not act leaves the 50 unused, but
        // the next case's draws are put in front of it.
        scriptNext({ c.stunDraw, 0, 0, 50 });
        endPartyMove();
        frames(1);
        const double start = getElapsed() - kFrame;
        EXPECT_FLOAT_EQ(enemy["currentHP"], c.hp - 5) << c.name;
        // Both counters drop from 2 to 1 in all three cases: losing the turn does not spare the
        // enemy its ticks.
        EXPECT_EQ(mFight->mEnemyCharaSkillStatus[0][1], 1) << c.name;
        EXPECT_EQ(mFight->mEnemyCharaSkillStatus[0][3], 1) << c.name;
        EXPECT_EQ(commentText(), c.acts ? "通常攻撃" : "") << c.name;
        // In the third case the enemy is dead by now, so there is no stay or run to compare.
        if (c.hp > 5) {
            EXPECT_EQ(body(Fight::TAG_ENEMY_BODY)->getPlayAnimeName(), "chara" + ssid + (c.acts ? "/run" : "/stay"))
                << c.name;
        }
        ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 0; }, 3), 0) << c.name;
        EXPECT_NEAR(getElapsed() - start, c.acts ? 2.19 : 0.3, 2.5 * kFrame) << c.name;
        // Gives the fall time to finish; the missing body is checked after the loop.
        advance(1.0);
    }
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_ENEMY_BODY), nullptr) << "the poisoned enemy fell";
    EXPECT_TRUE(mFight->mWaveActive) << "the other enemy still stands";
}

TEST_F(FightWaves, EnemiesDueTogetherAllActAndTheFirstReturnGivesTheBoardBack)
{
    openWave();
    for (int i = 0; i < 2; ++i)
        mFight->mEnemyCharaTurn[i] = 5;
    // One draw for each enemy, both above 19, so both choose the basic attack.
    scriptNext({ 50, 60 });
    endPartyMove();
    frames(1);
    const double start = getElapsed() - kFrame;
    for (int i = 0; i < 2; ++i) {
        const std::string ssid = std::to_string(mFight->mEnemyCharaStatuses[i]["SSID"]);
        EXPECT_EQ(body(Fight::TAG_ENEMY_BODY + i)->getPlayAnimeName(), "chara" + ssid + "/run") << i;
        EXPECT_EQ(mFight->mEnemyCharaTurn[i], 0) << i;
    }
    EXPECT_FALSE(updateOn());
    // No 0.3 s return: the board waits for the enemies' own hand-backs.
    advance(1.0);
    EXPECT_EQ(mFight->currentTurnType, 2);
    ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 0; }, 2), 0);
    // The same 2.19 s as for a single enemy: the attacks overlap, where two in a row would take
    // about twice as long.
    EXPECT_NEAR(getElapsed() - start, 2.19, 2.5 * kFrame);
    EXPECT_FALSE(coverShown());
    EXPECT_TRUE(updateOn());
    // Long enough for the other enemy's hand-back to arrive as well, which must not start a
    // further turn.
    advance(2.0);
    EXPECT_EQ(mFight->currentTurnType, 0) << "no turn passes without a move";
}

TEST_F(FightWaves, EnemyChoiceUsesASkillOnlyOnALowDraw)
{
    openWave();
    auto& skills = mFight->mEnemyCharaSkills[0];
    // Slot 0, the basic attack, is kept: it is a candidate in the choice too, and its count is ∞.
    // The added skills have 2, 0 and 1 uses, and the one with 0 cannot be chosen.
    skills.resize(1);
    skills.push_back({ { "skillID", "1" }, { "count", "2" }, { "name", "フレイムスラッシュ" }, { "needNum", "3" } });
    skills.push_back({ { "skillID", "2" }, { "count", "0" }, { "name", "アクアショット" }, { "needNum", "3" } });
    skills.push_back({ { "skillID", "3" }, { "count", "1" }, { "name", "リーフストーム" }, { "needNum", "5" } });
    const struct {
        // The first draw decides whether there is a second: 20 takes the basic attack at once, 19
        // goes on to pick among the usable slots by remainder. With slots 0, 1 and 3 usable, a 2
        // gives the third of them, slot 3, and a 0 lands on the basic attack after all.
        std::vector<uint32_t> draws;
        bool magicSealed;
        int index;
        const char* name;
    } cases[] = {
        { { 20 }, false, 0, "通常攻撃" },
        { { 19, 1 }, false, 1, "フレイムスラッシュ" },
        { { 0, 2 }, false, 3, "リーフストーム" },
        { { 5, 0 }, false, 0, "通常攻撃" },
        // Status 9 seals the magic skill: two candidates left.
        { { 5, 3 }, true, 1, "フレイムスラッシュ" },
    };
    for (const auto& c : cases) {
        mFight->removeChildByName("commentBox");
        mFight->mEnemyCharaSkillStatus[0][9] = c.magicSealed ? 2 : 0;
        // Copied before the call, which rewrites the count. It is parsed just for slots above 0,
        // because std::stoi would throw on ∞.
        const std::string before = skills[static_cast<std::size_t>(c.index)]["count"];
        scriptNext(c.draws);
        // Taken after the insertion, so it is the size the script must have once this case's own
        // draws are used up.
        const std::size_t left = mDraws.size() - c.draws.size();
        mFight->autoUseSkill(false, 0);
        EXPECT_EQ(mDraws.size(), left) << c.draws.front() << ": every draw made, no more";
        EXPECT_EQ(mFight->mEnemyCharaSkillIndex[0], c.index) << c.draws.front();
        EXPECT_EQ(commentText(), c.name);
        const std::string after = skills[static_cast<std::size_t>(c.index)]["count"];
        EXPECT_EQ(after, c.index == 0 ? "∞" : std::to_string(std::stoi(before) - 1));
        // An enemy's whole turn takes about 2.19 s, so this action is over before the next case
        // chooses.
        advance(2.5);
    }
}

TEST_F(FightWaves, WaveEndWaitsForTheEggABusyMemberAndTheKillEffectThenRunsToTheNextWave)
{
    openWave();
    ASSERT_EQ(progress(), 0);
    clearLog();
    killWave(false);
    // The kill effect and the falling egg are both pending now. The wave already counts as
    // inactive and the board is covered, although its end cannot go ahead.
    mFight->mEggDropping = true;
    frames(2);
    EXPECT_FALSE(mFight->mWaveActive);
    EXPECT_TRUE(coverShown());
    EXPECT_TRUE(logContains("hideIcon : 2"));
    mFight->mAllEnemiesKilled = true;
    mFight->mUserCharaBusyFlags[2] = true;
    frames(2);
    EXPECT_FALSE(logContains("mUserCharaBusyFlags : 1")) << "the egg comes first";
    // With the egg gone, the busy member in slot 2 is all that holds the end back. The engine has
    // to stay scheduled, since it is what looks at the flags again on later frames, and no
    // progress is stored yet.
    mFight->mEggDropping = false;
    frames(2);
    EXPECT_TRUE(logContains("mUserCharaBusyFlags : 2"));
    EXPECT_TRUE(updateOn());
    EXPECT_EQ(progress(), 0);

    mFight->mUserCharaBusyFlags[2] = false;
    // One frame is enough once the last condition falls. Progress is stored here, before the party
    // starts to run, so the won wave is already on record during the run. mWaveCleared is lowered
    // as mWaveEnding takes over.
    frames(1);
    const double end = getElapsed() - kFrame;
    EXPECT_FALSE(updateOn());
    EXPECT_TRUE(mFight->mWaveEnding);
    EXPECT_FALSE(mFight->mWaveCleared);
    EXPECT_EQ(progress(), 1);
    EXPECT_TRUE(mFight->mMoveQueue.empty());

    auto* leader = body(0);
    ASSERT_GE(timeUntil([&] { return leader->getPlayAnimeName() == "chara1/run"; }, 2), 0);
    EXPECT_NEAR(getElapsed() - end, 1.0, 1.5 * kFrame);
    EXPECT_EQ(body(3)->getPlayAnimeName(), "chara4/run");
    EXPECT_TRUE(mFight->isScheduled(schedule_selector(Fight::updateBG)));
    // Emptied so that the footsteps counted below belong to the run.
    sounds();
    const float bg = find("Fight[0]/#" + std::to_string(Fight::TAG_BG_LEFT))->getPositionX();
    // 12 frames are 0.2 s, long enough for a first footstep and a measurable shift of the ground.
    frames(12);
    EXPECT_GE(countOf(sounds(), "se_run"), 1);
    EXPECT_NE(find("Fight[0]/#" + std::to_string(Fight::TAG_BG_LEFT))->getPositionX(), bg) << "the ground scrolls";

    // The next ordinary wave comes in and takes moves again.
    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("waveBox") != nullptr; }, 6), 0);
    EXPECT_EQ(labelText("Fight[0]/waveBox/waveText"), "WAVE 2/3");
    readyWave();
    // The new wave has to undo what the end set up: the ending flag, the scrolling and the running
    // pose. The turn type must be 0 as well, or the board would take no move.
    EXPECT_TRUE(mFight->mWaveActive);
    EXPECT_FALSE(mFight->mWaveEnding);
    EXPECT_EQ(mFight->currentTurnType, 0);
    EXPECT_FALSE(mFight->mBossFlag);
    EXPECT_FALSE(mFight->isScheduled(schedule_selector(Fight::updateBG)));
    EXPECT_EQ(leader->getPlayAnimeName(), "chara1/stay");
}

TEST_F(FightWaves, LastOrdinaryWaveLeadsToTheBossAlertAndTheBossWave)
{
    openWave();
    // Stands for a first wave already won, so this one is the second: 1 + 1 = 2, and the boss wave
    // is next.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("stage_normal", "progress = 1", "id = 1"));
    killWave(true);
    frames(1);
    EXPECT_EQ(progress(), 2);
    EXPECT_TRUE(mFight->mBossFlag) << "two waves before the boss are won";
    // audioHas looks at everything recorded since the last clear, so clearing here ties the
    // pauseMusic below to the alert.
    engine::Audio::getInstance()->clearRecords();
    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("bossAlertModal") != nullptr; }, 2), 0);

    engine::Node* modal = mFight->getChildByName("bossAlertModal");
    EXPECT_EQ(modal->getLocalZOrder(), Fight::Z_OVERLAY);
    EXPECT_EQ(modal->getContentSize(), engine::Director::getInstance()->getVisibleSize());
    auto* alert = dynamic_cast<ss::Player*>(mFight->getChildByName("bossAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getLocalZOrder(), 105);
    EXPECT_EQ(alert->getPlayAnimeName(), "Animation/anime_1");
    EXPECT_EQ(alert->getLoop(), 1);
    const auto visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(alert->getPosition(), engine::Vec2(visible.width * 0.5f, visible.height * 0.8f));
    EXPECT_TRUE(audioHas("pauseMusic"));
    EXPECT_EQ(countOf(sounds(), "se_bossalert"), 1);
    EXPECT_FALSE(Common::getInstance()->mFeverFlag);
    shot("boss alert");

    // The alert swallows every touch, the board's too.
    clearLog();
    // The board is opened first, so that the tap is stopped by the alert and not by a board that
    // takes no moves anyway.
    mFight->showIcon();
    tapCell(HexCell(2, 2));
    EXPECT_FALSE(mFight->mIsTouching);
    EXPECT_TRUE(mFight->mTraceCells.empty());
    mFight->hideIcon();

    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("bossAlertModal") == nullptr; }, 5), 0);
    EXPECT_EQ(mFight->getChildByName("bossAlert"), nullptr);
    EXPECT_GE(mFight->mBossBGMNo, 1) << "the boss wave was built";
    readyWave();
    EXPECT_TRUE(mFight->mWaveActive);
    // The earlier check emptied the sounds, so 0 means that no second alert has played since.
    EXPECT_EQ(countOf(sounds(), "se_bossalert"), 0);
}

TEST_F(FightWaves, PartyWipeAfterTheLastKillIsADefeat)
{
    openWave();
    killWave(true);
    // The hits that wipe the party land in the frame the last kill effect ends.
    for (int slot = 0; slot < 4; ++slot)
        mFight->changeHP(2, slot, 2, 1000000);
    // Both results are due in the same frame: the enemies are at 0 HP and all four members have
    // been hit for 1000000. The defeat has to come first, or the wave would be stored as won.
    ASSERT_TRUE(waitFor([&] { return !mFight->mPuzzleRunning; }, 2)) << "the wipe ended nothing";
    EXPECT_FALSE(updateOn());
    EXPECT_EQ(progress(), 0) << "no wave was won";
    // Longer than the 1.0 s after which a won wave sets the party running, so a run that was still
    // queued would show.
    advance(1.5);
    EXPECT_FALSE(mFight->isScheduled(schedule_selector(Fight::updateBG))) << "nobody runs on";
    EXPECT_EQ(mFight->mLineUpNumber, 1) << "no next wave";
    // The story stage's defeat offers the continue; giving up leads home.
    ASSERT_TRUE(waitForNode("Fight[0]/#139/frame/no", 4));
    ASSERT_TRUE(tap("Fight[0]/#139/frame/no"));
    EXPECT_TRUE(waitForScene("Main", 2));
}

TEST_F(FightWaves, ArenaHandOverRunsNobodyAndBuildsNoWave)
{
    Common::getInstance()->mArenaMode = 2;
    layBoard({}, {}, 1);
    ASSERT_TRUE(open(Fight::MODE_ARENA));
    readyWave();
    const int lineUp = mFight->mLineUpNumber;
    clearLog();
    // Called directly, as the arena has no further wave to reach by play. The log shows that the
    // running step is entered, and the checks after it that it leaves again without moving,
    // scrolling or building anything.
    mFight->gotoNextLogic();
    advance(2.0);
    EXPECT_TRUE(logContains("in setUserCharaRunning"));
    EXPECT_FALSE(mFight->isScheduled(schedule_selector(Fight::updateBG)));
    EXPECT_EQ(body(0)->getPlayAnimeName(), "chara1/stay");
    EXPECT_EQ(mFight->mLineUpNumber, lineUp);
    EXPECT_EQ(mFight->getChildByName("bossAlertModal"), nullptr) << "the arena's one wave is its boss wave";
}

// Stage 2 of our own: every row of its wave table comes with no HP.
class FightDeadLineUps : public FightWaves {
protected:
    void seed(const std::string& dir) override
    {
        FightWaves::seed(dir);
        const std::string csv = dir + "resource/csv/";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the game reads it. The ordinary row and the boss row both have an hp of
        // 0.0.
        std::ofstream(csv + "stage/stage_2.csv") << "chara_id,level,weight,boss,drop_rate,hp,attack,defense,speed\n"
                                                    "int,int,int,int,float,float,float,float,float\n"
                                                    "7,2,10,0,3.0,0.0,-1.0,-1.0,-1.0\n"
                                                    "9,3,0,1,0.0,0.0,-1.0,-1.0,-1.0\n";
        // Opening the stream truncates the file, so stage 1 has to be written again beside stage
        // 2, which gets two ordinary waves and no escorts.
        std::ofstream(csv + "stage_master.csv") << "id,name,bg,bgm,waves,escorts\nint,string,string,string,int,int\n"
                                                << "1,はじまりの草原,1,1,2,1\n2,風の丘,1,1,2,0\n";
        // The row starts at 5, yet the test expects 1 after the first won wave, so the count has
        // to begin afresh when the stage is opened.
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("stage_normal", "id, progress", "2, 5"));
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "stage_id = 2", "id = 1"));
    }
};

TEST_F(FightDeadLineUps, OrdinaryWavesCloseAsClearedAndTheBossWaveAsAVictory)
{
    layBoard({});
    sounds();
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    // Two dead ordinary waves, each counted; then one alert and the dead boss wave.
    for (int won = 1; won <= 2; ++won) {
        // Nobody strikes a blow here: the engine itself has to find the line-up dead and close the
        // wave. Waiting for exactly 1 and then 2 shows that they are counted one by one.
        ASSERT_GE(timeUntil([&] { return progress(2) == won; }, 10), 0) << "wave " << won << " never closed";
        EXPECT_FALSE(mFight->mWaveActive);
    }
    EXPECT_TRUE(mFight->mBossFlag);
    // Waiting for the boss wave to be built first separates an alert that never ended from a boss
    // wave that never closed, which is the next check.
    ASSERT_GE(timeUntil([&] { return mFight->mBossBGMNo >= 1; }, 10), 0) << "no boss wave";
    ASSERT_GE(timeUntil([&] { return !mFight->mPuzzleRunning; }, 8), 0) << "the boss line-up stalled\n" << dumpTree();
    EXPECT_FALSE(updateOn());
    // The sounds were emptied before the stage was opened, so this counts the alerts of the whole
    // run.
    EXPECT_EQ(countOf(sounds(), "se_bossalert"), 1);
    EXPECT_EQ(progress(2), 2) << "the boss wave adds no progress";
    EXPECT_TRUE(waitForScene("Main", 5));
}

} // namespace
