// Enemy line-ups through the harness on the sample set: the first stage wave with its card,
// wave box, slide and turn start; taps that choose the target; a later wave and the boss wave
// as the wave end calls them; the arena's saved HP and the PVP handicap; ability names; and
// line-ups that leave nobody to fight.
#include "game/battle/FightScenario.h"
#include "game/battle/OwnValueStage.h"

#include "battle/EnemyDraw.h"
#include "battle/SettingLayer.h"

#include "Common.h"

#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/time/Scheduler.h"
#include "sskit/Player.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Two heading rows: column names, then column types. In the wave rows below, a stat of -1.0 leaves
// that stat to the chara's level table, while any other number replaces it: 250.0 in the hp column
// gives a maximum HP of 250.
const char* const kWaveHeader = "chara_id,level,weight,boss,drop_rate,hp,attack,defense,speed\n"
                                "int,int,int,int,float,float,float,float,float\n";

class FightEnemies : public FightScenario {
protected:
    // The base seeding runs first and the stage tables go on top. Derived fixtures chain in the
    // same way, and since an ofstream truncates the file it opens, the last writer of a table
    // wins.
    void seed(const std::string& dir) override
    {
        FightScenario::seed(dir);
        writeOwnValueStageOne(dir);
    }
    // The tap area stands at the enemy's final position, so its place serves both as the touch
    // target and as the x the sliding body has to reach.
    engine::Vec2 place(int index) { return find("Fight[0]/#" + std::to_string(Fight::TAG_ENEMY_TAP + index))->getPosition(); }
    // The touch is given one frame to be handled, so the caller can check the target straight
    // away. dx moves the touch sideways, to hit or just miss the edge of the area.
    void tapEnemy(int index, float dx = 0)
    {
        const engine::Vec2 at = place(index);
        tapAt(at.x + dx, at.y);
        frames(1);
    }
    // Time since `start` at which done() first holds (-1 within `limit` when never).
    double momentOf(double start, const std::function<bool()>& done, double limit = 6)
    {
        // The result counts from `start`, not from this call, so several calls in a row give
        // points on one time line. The limit is handed to timeUntil as it is, and a negative
        // answer from there becomes -1.
        return timeUntil(done, limit) < 0 ? -1 : getElapsed() - start;
    }
    float levelStat(int chara, int level, int column)
    {
        auto* common = Common::getInstance();
        // Row 0 holds level 1, hence level - 1. Columns follow the chara table: 6 is hp, 7 attack,
        // 8 defense and 9 speed, so levelStat(7, 2, 6) reads the hp of chara 7 at level 2.
        return common->cellFloat(common->getCSV("chara/chara_" + std::to_string(chara)), level - 1, column);
    }
    // As the wave end does before it calls the next line-up.
    void endWave()
    {
        mFight->unschedule(schedule_selector(Fight::update));
        mFight->setUserCharaRunning();
        // The old wave box must be gone before the next line-up, or a later wait for "waveBox"
        // would be met at once by the previous one. A failing ASSERT leaves only this helper; the
        // test goes on.
        ASSERT_GE(timeUntil([&] { return !mFight->getChildByName("waveBox"); }, 3), 0);
    }
    // A line-up with nobody placed: logged, then back to `scene` after 2.0 s and the fade,
    // with `column` of `table` row `id` still at `value`.
    void expectEmptyBattleLeavesFor(const std::string& scene, const char* table, const char* column, int id, int value)
    {
        EXPECT_TRUE(mFight->mEnemyCharaStatuses.empty());
        EXPECT_EQ(bodies(), 0);
        EXPECT_TRUE(logContains("the line-up places no enemy"));
        // 1.9 s is just short of the 2.0 s delay, so the battle must still be running here. The
        // 1.5 s below then cover the remaining 0.1 s and the fade.
        advance(1.9);
        EXPECT_EQ(sceneName(), "Fight");
        ASSERT_TRUE(waitForScene(scene, 1.5));
        auto rows = WXSqlite::getInstance()->selectData(column, table, "id = " + std::to_string(id));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][column], value);
    }
    // The values go in front of whatever is still queued, so the next line-up takes them first and
    // leftovers from the opening cannot shift the script.
    void scriptNext(std::initializer_list<uint32_t> draws) { mDraws.insert(mDraws.begin(), draws); }
    int bodies()
    {
        int count = 0;
        // Looks at five body tags although the field has four places, so a fifth body placed by
        // mistake would show up in the count.
        for (int i = 0; i < 5; ++i)
            count += mFight->getChildByTag(Fight::TAG_ENEMY_BODY + i) ? 1 : 0;
        return count;
    }
};

// Follows one entrance on a single time line: card at 1.25 s, wave box at 3.0 s, slide from 3.1 s
// and turn start at 3.4 s. The line-up data is checked before the clock is moved on, while the
// bodies still wait off their places.
TEST_F(FightEnemies, FirstStageWaveShowsTheCardSlidesInAndStartsTheTurn)
{
    // Four enemies (3 & 3 + 1) of rows 0, 1, 2, 0 (walks of 60, 30, 1, 31 over 30/20/10/0):
    // charas 4, 5, 6, 4; turn gauges 0, 45, -10, 90.
    mLineUpDraws = { 3, 59, 29, 0, 30, 0, 45, static_cast<uint32_t>(-10), 90 };
    layBoard({});
    const double start = getElapsed();
    ASSERT_TRUE(open(Fight::MODE_STAGE));

    // A row draw plus one is the walk: 59 gives 60. Walks 60 and 31 stop at row 0 (chara 4), 30 at
    // row 1 (chara 5) and 1 at row 2 (chara 6), so high walks pick the early rows.
    const int charas[] = { 4, 5, 6, 4 };
    const int levels[] = { 1, 2, 3, 1 };
    // The third draw is -10 passed through uint32_t; it has to come back as a negative number and
    // show an empty gauge, not a huge value.
    const float gauges[] = { 0, 45, 0, 90 };
    ASSERT_EQ(mFight->mEnemyCharaStatuses.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        auto& stats = mFight->mEnemyCharaStatuses[i];
        auto& battle = mFight->mEnemyCharaBattleStatuses[i];
        EXPECT_EQ(stats["charaID"], charas[i]) << i;
        EXPECT_EQ(stats["level"], levels[i]) << i;
        // Attributes repeat every five charas: 4 gives 4, 5 gives 5, and 6 gives 5 % 5 + 1 = 1.
        EXPECT_EQ(stats["attributeID"], (charas[i] - 1) % 5 + 1) << i;
        // Chara 6 learned "生命力" (+10 % maximum HP) at level 3.
        const float own = levelStat(charas[i], levels[i], 6);
        // The product is formed in double and narrowed once, so the expected value is rounded to
        // float like the stored one.
        EXPECT_FLOAT_EQ(battle["maxHP"], charas[i] == 6 ? static_cast<float>(own * 1.1) : own) << i;
        EXPECT_FLOAT_EQ(battle["currentHP"], battle["maxHP"]) << i;
        EXPECT_FLOAT_EQ(battle["physicsAttack"], levelStat(charas[i], levels[i], 7)) << i;
        // The drop rates rise with the chara: 5 for chara 4, 6 for chara 5 and 7 for chara 6.
        EXPECT_FLOAT_EQ(battle["dropRate"], 5.0f + static_cast<float>(charas[i] - 4)) << i;
        // In this opening stage wave each enemy has a turn entry; the boss wave and the weekly
        // round below expect the map to be empty.
        EXPECT_EQ(mFight->mEnemyCharaTurn.count(i), 1u) << i;
        EXPECT_EQ(mFight->mEnemyCharaStatusResistances[i][3], 100);
        EXPECT_EQ(mFight->mEnemyCharaSkillBDRates[i][11], 100);
        // Enemy i is spread over several child tags: 5 + i is the body, 20 + i the bar with HP,
        // attribute and turn count, and 25 + i the holder of the turn gauge.
        auto* body = dynamic_cast<ss::Player*>(find("Fight[0]/#" + std::to_string(5 + i)));
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isFlippedX());
        // Bodies wait 480 points to the right of their places until the slide; the timing checks
        // below detect the slide by the x falling under this value.
        EXPECT_FLOAT_EQ(body->getPositionX(), place(i).x + 480);
        EXPECT_FALSE(find("Fight[0]/#" + std::to_string(20 + i))->isVisible());
        auto* gauge = dynamic_cast<engine::ProgressTimer*>(find("Fight[0]/#" + std::to_string(25 + i) + "/timerMP"));
        ASSERT_NE(gauge, nullptr);
        // Raising the reading to at least 0 makes the check hold whether the gauge reports the -10
        // draw as it is or already clamped.
        EXPECT_FLOAT_EQ(std::max(0.f, gauge->getPercentage()), gauges[i]) << i;
    }
    // Skills up to the enemy's own level: chara 6 at level 3 has its level-1 skill, not the
    // one of level 5.
    const auto& skills = mFight->mEnemyCharaSkills[2];
    // Two entries: the normal attack, which takes index 0 with skill ID "0" and an unlimited
    // count, and then the one learned skill. The values are strings, even the numbers.
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].at("skillID"), "0");
    EXPECT_EQ(skills[0].at("count"), "∞");
    EXPECT_EQ(skills[0].at("name"), "通常攻撃");
    EXPECT_EQ(skills[1].at("skillID"), "1");
    EXPECT_EQ(skills[1].at("level"), "1");

    const double card = momentOf(start, [&] { return mFight->getChildByName("stageNameModal") != nullptr; });
    EXPECT_NEAR(card, 1.25, 0.05);
    EXPECT_EQ(labelText("Fight[0]/stageNameModal/modalHeader/stageNameText"), "STAGE1 はじまりの草原");
    // From 1.25 s this leads to about 1.95 s: the card is fully up and the wave box is still a
    // second away.
    advance(0.7);
    shot("card");
    // The card swallows: the enemy under it is not chosen.
    tapEnemy(0);
    // -1 stands for no chosen target.
    EXPECT_EQ(mFight->mTargetEnemyIndex, -1);

    const double box = momentOf(start, [&] { return mFight->getChildByName("waveBox") != nullptr; });
    EXPECT_NEAR(box, 3.0, 0.05);
    EXPECT_EQ(labelText("Fight[0]/waveBox/waveText"), "WAVE 1/3");
    EXPECT_FALSE(mFight->mStageNameCardFlag);
    auto* first = find("Fight[0]/#5");
    // Any step left of the waiting position counts, so this catches the start of the slide and not
    // its end.
    const double slide = momentOf(start, [&] { return first->getPositionX() < place(0).x + 480; });
    EXPECT_NEAR(slide, 3.1, 0.05);
    // About 3.25 s, halfway between the start of the slide at 3.1 s and the turn at 3.4 s, so the
    // cover must still lie over the board.
    advance(0.15);
    shot("slide");
    EXPECT_TRUE(coverShown());
    const double turn = momentOf(start, [&] { return turnStarted(); });
    EXPECT_NEAR(turn, 3.4, 0.05);
    EXPECT_TRUE(mFight->mWaveActive);
    EXPECT_FALSE(coverShown());
    EXPECT_FALSE(mFight->isScheduled(schedule_selector(Fight::updateBG)));
    EXPECT_TRUE(mFight->isScheduled(schedule_selector(Fight::updateSkillBDIcon)));
    EXPECT_EQ(dynamic_cast<ss::Player*>(find("Fight[0]/#0"))->getPlayAnimeName(), "chara1/stay");
    // The bars are read only after two more frames, so that the updates started with the turn have
    // had time to show them and fill in their labels.
    frames(2);
    for (int i = 0; i < 4; ++i) {
        const std::string bar = "Fight[0]/#" + std::to_string(20 + i);
        EXPECT_TRUE(find(bar)->isVisible()) << i;
        EXPECT_EQ(find(bar + "/attributeIcon")->getDumpDetail().find("icon_zokusei" + std::to_string((charas[i] - 1) % 5 + 1) + "_mini.png")
                      != std::string::npos,
                  true);
        EXPECT_EQ(labelText(bar + "/enemyTurnCaption"), "ターン");
        const float speed = mFight->mEnemyCharaSpeeds[i]["currentSpeed"];
        // The label rounds the remaining speed up to whole turns: 1.5 reads as 2.
        EXPECT_EQ(labelText(bar + "/enemyTurn"), std::to_string(static_cast<int>(std::ceil(speed)))) << i;
        EXPECT_FLOAT_EQ(find("Fight[0]/#" + std::to_string(5 + i))->getPositionX(), place(i).x);
    }
    shot("turn");

    // A trace opens from the real turn start.
    readyWave();
    trace({ HexCell(0, 0), HexCell(0, 1) });
}

TEST_F(FightEnemies, TapsChooseClearAndMoveTheTarget)
{
    layBoard({});
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    // Called for its side effect: it empties the sound record, so the count further down covers
    // only the tap in between. The same is done before the tap that misses.
    sounds();
    tapEnemy(0);
    EXPECT_EQ(mFight->mTargetEnemyIndex, 0);
    auto* marker = mFight->getChildByTag(Fight::TAG_TARGET_MARKER);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getLocalZOrder(), 106);
    EXPECT_EQ(marker->getPosition(), place(0));
    EXPECT_EQ(countOf(sounds(), "se_touch"), 1);
    shot("target");
    // A second tap on the same enemy clears it.
    tapEnemy(0);
    EXPECT_EQ(mFight->mTargetEnemyIndex, -1);
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_TARGET_MARKER), nullptr);
    // Another enemy moves the one marker.
    tapEnemy(0);
    tapEnemy(1);
    EXPECT_EQ(mFight->mTargetEnemyIndex, 1);
    // getChildByTag stops at the first match, so a second marker left behind would go unseen;
    // counting the children shows that the old one was removed.
    int markers = 0;
    for (auto* child : mFight->getChildren())
        markers += child->getTag() == Fight::TAG_TARGET_MARKER ? 1 : 0;
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_TARGET_MARKER)->getPosition(), place(1));
    // Just outside the 20-point tap area nothing is claimed.
    sounds();
    tapEnemy(0, 12);
    // A miss neither clears nor moves the target. The area reaches 10 points to each side of its
    // centre, so an offset of 12 lies just outside.
    EXPECT_EQ(mFight->mTargetEnemyIndex, 1);
    EXPECT_EQ(countOf(sounds(), "se_touch"), 0);
}

// Calls setEnemyCharacters directly on a running battle, each time after endWave has stopped the
// update and waited for the old box. Each start time is taken anew, because the later entrances
// are shorter than the opening one.
TEST_F(FightEnemies, LaterWaveAndBossWaveLineUpWhenCalled)
{
    layBoard({});
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    // Chosen now so that the next line-up has a target it could lose.
    tapEnemy(1);

    // A later wave: 1 enemy drawn is 2 under the tutorial; no card, box at 1.0 s.
    endWave();
    // Order of the draws: the count, one row per enemy, then one gauge per enemy. Here 0 means one
    // enemy, raised to two; both 59s walk 60 to row 0, chara 4; the gauges get 10 and 20.
    scriptNext({ 0, 59, 59, 10, 20 });
    double start = getElapsed();
    mFight->setEnemyCharacters();
    EXPECT_EQ(mFight->mEnemyCharaStatuses.size(), 2u);
    EXPECT_EQ(mFight->mEnemyCharaStatuses[0]["charaID"], 4);
    EXPECT_EQ(mFight->mTargetEnemyIndex, 1) << "a new line-up keeps the target";
    EXPECT_NEAR(momentOf(start, [&] { return mFight->getChildByName("waveBox") != nullptr; }), 1.0, 0.05);
    EXPECT_EQ(mFight->getChildByName("stageNameModal"), nullptr);
    EXPECT_NEAR(momentOf(start, [&] { return find("Fight[0]/#5")->getPositionX() < place(0).x + 480; }), 1.5, 0.05);
    EXPECT_NEAR(momentOf(start, [&] { return turnStarted(); }), 1.8, 0.05);

    // The boss wave: its box at once, the boss row first with its own HP, one escort.
    endWave();
    mFight->mBossFlag = true;
    // The first draw picks the boss tune, 1 giving number 2. The next is the escort's row: 0 is a
    // walk of 1, which ends at row 2, chara 6. No count is drawn for a boss wave.
    scriptNext({ 1, 0, 0, 0 });
    sounds();
    start = getElapsed();
    mFight->setEnemyCharacters();
    EXPECT_EQ(mFight->mBossBGMNo, 2);
    EXPECT_EQ(countOf(sounds(), "bgm_boss_2"), 1);
    // Checked without moving the clock: the boss wave puts its box up inside the call, where an
    // ordinary later wave waits 1.0 s.
    ASSERT_NE(mFight->getChildByName("waveBox"), nullptr);
    // Still wave 1, because the test only raises the boss flag and does not advance the wave
    // number.
    EXPECT_EQ(labelText("Fight[0]/waveBox/waveText"), "WAVE 1/3");
    ASSERT_EQ(mFight->mEnemyCharaStatuses.size(), 2u);
    EXPECT_EQ(mFight->mEnemyCharaStatuses[0]["charaID"], 8);
    EXPECT_EQ(mFight->mEnemyCharaStatuses[0]["level"], 6);
    EXPECT_FLOAT_EQ(mFight->mEnemyCharaBattleStatuses[0]["maxHP"], 460);
    EXPECT_EQ(mFight->mEnemyCharaStatuses[1]["charaID"], 6);
    // Enemies of a boss wave get no drop rate and no turn entries, so code reading these maps must
    // cope with missing keys.
    EXPECT_EQ(mFight->mEnemyCharaBattleStatuses[0].count("dropRate"), 0u);
    EXPECT_TRUE(mFight->mEnemyCharaTurn.empty());
    EXPECT_EQ(mFight->mEnemyCharaSkills[0][0].count("level"), 0u);
    EXPECT_NEAR(momentOf(start, [&] { return find("Fight[0]/#5")->getPositionX() < place(0).x + 480; }), 0.5, 0.05);
    // The slide takes 0.3 s here as in the other waves: 0.5 to 0.8 s, 1.5 to 1.8 s, and 3.1 to 3.4
    // s at the opening.
    EXPECT_NEAR(momentOf(start, [&] { return turnStarted(); }), 0.8, 0.05);
    EXPECT_EQ(bodies(), 2);
    shot("boss");
}

// A stage of its own: charas 7 twice (levels 2 and 4), two bosses and three escorts.
class FightOwnStage : public FightEnemies {
protected:
    void seed(const std::string& dir) override
    {
        FightEnemies::seed(dir);
        const std::string csv = dir + "resource/csv/";
        // The bosses have weight 0 and so stay out of the weighted draw; only the boss flag brings
        // them in. The two rows of chara 7 differ in level, drop rate and HP, which tells them
        // apart in the checks.
        std::ofstream(csv + "stage/stage_1.csv") << kWaveHeader << "7,2,10,0,3.0,-1.0,-1.0,-1.0,-1.0\n"
                                                 << "7,4,10,0,9.0,250.0,-1.0,-1.0,-1.0\n"
                                                 << "9,3,0,1,0.0,250.0,-1.0,-1.0,-1.0\n"
                                                 << "10,3,0,1,0.0,-1.0,60.0,-1.0,-1.0\n";
        // Stage 2: one enemy with no HP; stage 3: an empty wave table.
        std::ofstream(csv + "stage/stage_2.csv") << kWaveHeader << "7,2,10,0,3.0,0.0,-1.0,-1.0,-1.0\n";
        std::ofstream(csv + "stage/stage_3.csv") << kWaveHeader;
        // The last column sets the number of escorts. Stage 1 has three beside its two bosses,
        // which makes five enemies for four places.
        std::ofstream(csv + "stage_master.csv") << "id,name,bg,bgm,waves,escorts\nint,string,string,string,int,int\n"
                                                << "1,はじまりの草原,1,1,2,3\n2,風の丘,1,1,2,1\n3,しずかな森,2,2,3,1\n";
    }
    void openStage(int stage)
    {
        // The stage is read from the user's row when the battle opens, so the update has to come
        // first.
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "stage_id = " + std::to_string(stage), "id = 1"));
        ASSERT_TRUE(open(Fight::MODE_STAGE));
    }
};

// Contrasts the two ways a drawn row is used: an ordinary wave looks up the chara's first row
// again, while escorts of a boss wave keep the row that was drawn.
TEST_F(FightOwnStage, FirstRowOfADrawnCharaAndTheBossWaveBeyondFourPlaces)
{
    // Rows 1 and 0 drawn: both enemies take the first row of chara 7.
    mLineUpDraws = { 0, 0, 19, 0, 0 };
    layBoard({});
    openStage(1);
    // The draw of 0 walks 1 and lands on the level 4 row, the draw of 19 walks 20 and lands on the
    // level 2 row. Both enemies still show level 2, drop rate 3 and the level table's HP.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mFight->mEnemyCharaStatuses[i]["charaID"], 7);
        EXPECT_EQ(mFight->mEnemyCharaStatuses[i]["level"], 2);
        EXPECT_FLOAT_EQ(mFight->mEnemyCharaBattleStatuses[i]["dropRate"], 3.0f);
        EXPECT_FLOAT_EQ(mFight->mEnemyCharaBattleStatuses[i]["maxHP"], levelStat(7, 2, 6));
    }
    readyWave();

    endWave();
    mFight->mBossFlag = true;
    // Without this, a message logged while the first wave was set up could satisfy the log check
    // below.
    clearLog();
    // The tune first, then three escort rows: 0 walks 1 to the level 4 row, 19 walks 20 to the
    // level 2 row, and the last 0 belongs to the escort that finds no place.
    scriptNext({ 0, 0, 19, 0, 0, 0, 0, 0 });
    mFight->setEnemyCharacters();
    ASSERT_EQ(mFight->mEnemyCharaStatuses.size(), 4u);
    auto& stats = mFight->mEnemyCharaStatuses;
    auto& battle = mFight->mEnemyCharaBattleStatuses;
    EXPECT_EQ(stats[0]["charaID"], 9);
    EXPECT_FLOAT_EQ(battle[0]["maxHP"], 250);
    EXPECT_EQ(stats[1]["charaID"], 10);
    EXPECT_FLOAT_EQ(battle[1]["maxHP"], levelStat(10, 3, 6));
    // The fallback works stat by stat: this boss takes its HP from the level table but its attack
    // from the wave row.
    EXPECT_FLOAT_EQ(battle[1]["physicsAttack"], 60);
    // Escorts keep the values of the row drawn.
    EXPECT_EQ(stats[2]["level"], 4);
    EXPECT_FLOAT_EQ(battle[2]["maxHP"], 250);
    EXPECT_EQ(stats[3]["level"], 2);
    // Indices count from 0, so enemy 4 is the fifth: it is logged and left out, and the four
    // before it stay.
    EXPECT_TRUE(logContains("enemy 4 (chara 7) has no place on the field"));
    EXPECT_EQ(bodies(), 4);
    readyWave();
    shot("boss wave of four");
}

TEST_F(FightOwnStage, LineUpWithoutALivingEnemyClosesTheWave)
{
    layBoard({});
    openStage(2);
    // Enemies with 0 HP still enter the line-up and play the entrance; only the turn start finds
    // that nobody is alive. That is why the wave is closed there and the cover stays down on the
    // board.
    ASSERT_EQ(mFight->mEnemyCharaStatuses.size(), 2u);
    ASSERT_GE(timeUntil([&] { return turnStarted(); }, 5), 0);
    EXPECT_TRUE(mFight->mWaveCleared);
    EXPECT_TRUE(mFight->mAllEnemiesKilled);
    EXPECT_FALSE(mFight->mWaveActive);
    EXPECT_TRUE(coverShown());
    EXPECT_TRUE(logContains("no living enemy"));
}

TEST_F(FightOwnStage, EmptyWaveTableGoesBackHomeWritingNothing)
{
    // Any row 3 is removed first so that the insert cannot collide with it. Progress starts at 2,
    // which makes the 0 expected at the end distinguishable from a value nobody touched.
    WXSqlite::getInstance()->deleteData("stage_normal", "id = 3");
    ASSERT_TRUE(WXSqlite::getInstance()->insertData("stage_normal", "id, progress", "3, 2"));
    layBoard({});
    openStage(3);
    EXPECT_TRUE(logContains("has no weight to draw from"));
    // Only the battle's own start touched the progress.
    expectEmptyBattleLeavesFor("Main", "stage_normal", "progress", 3, 0);
}

// A weekly round of four; enemies 1 and 3 fell in an earlier attempt, enemy 2 is wounded.
class FightArenaRound : public FightEnemies {
protected:
    void seed(const std::string& dir) override
    {
        FightEnemies::seed(dir);
        // Enemy 0 overrides its attack with 77; the other stats are -1.0 and come from the level
        // tables.
        std::ofstream(dir + "resource/csv/arena.csv") << "round,chara_id,level,hp,attack,defense,speed\n"
                                                         "int,int,int,float,float,float,float\n"
                                                         "1,2,3,-1.0,77.0,-1.0,-1.0\n1,3,3,-1.0,-1.0,-1.0,-1.0\n"
                                                         "1,4,3,-1.0,-1.0,-1.0,-1.0\n1,5,3,-1.0,-1.0,-1.0,-1.0\n";
        // Table ids count from 1 and enemy indices from 0: ids 2 and 4 with 0 HP are enemies 1 and
        // 3, and id 3 with 120 HP is enemy 2.
        for (const auto& [id, hp] : { std::pair<int, const char*> { 2, "0" }, { 3, "120" }, { 4, "0" } })
            ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_enemy", std::string("current_hp = ") + hp,
                                                            "id = " + std::to_string(id)));
    }
};

// The survivors keep their original indices, so the line-up has a gap: keys 0 and 2, bodies 5 and
// 7. Code that walks the enemies must go by key, not from 0 to size.
TEST_F(FightArenaRound, WeeklyRetryLeavesTheFallenOutAndKeepsTheSavedHP)
{
    Common::getInstance()->mArenaMode = 2;
    layBoard({}, {}, 1);
    const double start = getElapsed();
    ASSERT_TRUE(open(Fight::MODE_ARENA));
    ASSERT_EQ(mFight->mEnemyCharaStatuses.size(), 2u);
    // Asked with count because operator[] would add the missing key and hide a hole in the
    // line-up.
    EXPECT_EQ(mFight->mEnemyCharaStatuses.count(0), 1u);
    EXPECT_EQ(mFight->mEnemyCharaStatuses.count(2), 1u);
    EXPECT_EQ(mFight->mEnemyCharaStatuses[2]["charaID"], 4);
    EXPECT_NE(tryFind("Fight[0]/#7"), nullptr);
    EXPECT_EQ(tryFind("Fight[0]/#6"), nullptr);
    EXPECT_EQ(tryFind("Fight[0]/#8"), nullptr);
    EXPECT_FLOAT_EQ(mFight->mEnemyCharaBattleStatuses[0]["physicsAttack"], 77);
    EXPECT_FLOAT_EQ(mFight->mEnemyCharaBattleStatuses[2]["maxHP"], 300);
    EXPECT_FLOAT_EQ(mFight->mEnemyCharaBattleStatuses[2]["currentHP"], 120);
    // Tag 22 is 20 + 2, the bar of enemy 2. 120 of 300 HP is 40 percent, so the bar starts at the
    // saved HP and not full.
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ProgressTimer*>(find("Fight[0]/#22/timerHP"))->getPercentage(), 40);
    EXPECT_TRUE(mFight->mEnemyCharaTurn.empty());

    EXPECT_NEAR(momentOf(start, [&] { return mFight->getChildByName("stageNameModal") != nullptr; }), 1.25, 0.05);
    EXPECT_EQ(labelText("Fight[0]/stageNameModal/modalHeader/stageNameText"), "ラウンド1");
    EXPECT_NEAR(momentOf(start, [&] { return !mFight->mStageNameCardFlag; }), 2.0, 0.05);
    EXPECT_NEAR(momentOf(start, [&] { return find("Fight[0]/#7")->getPositionX() < place(2).x + 480; }), 3.5, 0.05);
    EXPECT_NEAR(momentOf(start, [&] { return turnStarted(); }), 3.8, 0.05);
    frames(2);
    EXPECT_FLOAT_EQ(find("Fight[0]/#7")->getPositionX(), place(2).x);
    shot("retry");
}

// With enemy 0 fallen too, only enemy 2 is left. The card must keep its times of 1.25 and 2.0 s,
// so closing it cannot depend on index 0 being there.
TEST_F(FightArenaRound, WithoutEnemyZeroTheCardGoesWithTheFirstPlaced)
{
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_enemy", "current_hp = 0", "id = 1"));
    Common::getInstance()->mArenaMode = 2;
    Common::getInstance()->mAutoBattleSeconds = 30;
    layBoard({}, {}, 1);
    const double start = getElapsed();
    ASSERT_TRUE(open(Fight::MODE_ARENA_AUTO));
    ASSERT_EQ(mFight->mEnemyCharaStatuses.size(), 1u);
    EXPECT_NEAR(momentOf(start, [&] { return mFight->getChildByName("stageNameModal") != nullptr; }), 1.25, 0.05);
    EXPECT_NEAR(momentOf(start, [&] { return !mFight->mStageNameCardFlag; }), 2.0, 0.05);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 5.0f);
}

TEST_F(FightArenaRound, EveryEnemyDownGoesBackToTheArena)
{
    // Covers all four rows, including the 120 HP that the seeding gave to id 3.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_enemy", "current_hp = 0", "id > 0"));
    Common::getInstance()->mArenaMode = 2;
    layBoard({}, {}, 1);
    ASSERT_TRUE(open(Fight::MODE_ARENA));
    // The HP must still be 0 on return: leaving an empty battle may not restore the enemies.
    expectEmptyBattleLeavesFor("Arena", "arena_enemy", "current_hp", 3, 0);
}

// The PVP opponent: charas 2 (no evolution) and 3 (evolved twice) at level 5, a level total
// 30 above the party's 20.
class FightPvp : public FightEnemies {
protected:
    void seed(const std::string& dir) override
    {
        FightEnemies::seed(dir);
        // Chara slots in the keys count from 1, so Chara1 becomes enemy 0. The four evolution
        // counts 0, 2, 7 and 9 each take a different path through the set and percent lookup.
        UD::saveInt("PVPEnemy1Chara1ID", 2);
        UD::saveInt("PVPEnemy1Chara1Level", 5);
        UD::saveInt("PVPEnemy1Chara1EvolutionCount", 0);
        UD::saveInt("PVPEnemy1Chara2ID", 3);
        UD::saveInt("PVPEnemy1Chara2Level", 5);
        UD::saveInt("PVPEnemy1Chara2EvolutionCount", 2);
        UD::saveInt("PVPEnemy1Chara3ID", 5);
        UD::saveInt("PVPEnemy1Chara3Level", 5);
        UD::saveInt("PVPEnemy1Chara3EvolutionCount", 7);
        UD::saveInt("PVPEnemy1Chara4ID", 7);
        UD::saveInt("PVPEnemy1Chara4Level", 5);
        UD::saveInt("PVPEnemy1Chara4EvolutionCount", 9);
        UD::saveInt("PVPEnemy1LevelTotal", 50);
        UD::saveInt("PVPEnemy2LevelTotal", 0);
        std::string evolution = "count,hp,attack,defense,speed\nint,int,int,int,int\n";
        // Counts 1 to 8 give 110 to 180 percent HP: 2 gives 120 and 7 gives 170. Count 9 is left
        // out on purpose, for the opponent whose row cannot be found.
        for (int count = 1; count <= 8; ++count)
            evolution += std::to_string(count) + "," + std::to_string(100 + 10 * count) + ",100,100,100\n";
        std::ofstream(dir + "resource/csv/evolution.csv") << evolution;
    }
};

TEST_F(FightPvp, AutoBattleWithTheHandicapEvolutionAndTheSpeedUpFromTwoSeconds)
{
    auto* common = Common::getInstance();
    // These fields are read by the battle as it opens, so they have to be set before open().
    common->mArenaMode = 3;
    common->mPVPEnemyNo = 1;
    common->mAutoBattleSeconds = 30;
    layBoard({}, {}, 1);
    mLineUpDraws = { 0, 0, 0, 0 };
    const double start = getElapsed();
    ASSERT_TRUE(open(Fight::MODE_ARENA_AUTO));
    ASSERT_EQ(mFight->mEnemyCharaStatuses.size(), 4u);
    // Gap 30 takes the threshold-20 row: 120 % HP, attack and defense, 110 % speed.
    auto& battle = mFight->mEnemyCharaBattleStatuses;
    EXPECT_FLOAT_EQ(battle[0]["maxHP"], levelStat(2, 5, 6) * 1.2f);
    EXPECT_FLOAT_EQ(mFight->mEnemyCharaSpeeds[0]["speedOriginal"], levelStat(2, 5, 9) * 1.1f);
    const Common::Table master = common->getCSV("chara_master");
    // Row chara - 1 of the master table: column 4 is the base animation set, column 14 the one for
    // phase 1.
    EXPECT_EQ(mFight->mEnemyCharaStatuses[0]["SSID"], common->cellInt(master, 1, 4));
    // Evolved twice: phase 1's animation set and the evolution table's 120 %.
    EXPECT_EQ(mFight->mEnemyCharaStatuses[1]["SSID"], common->cellInt(master, 2, 14));
    // Handicap and evolution multiply, 1.2 * 1.2 = 1.44. The rounding of two float steps calls for
    // a tolerance in place of the exact float compare.
    EXPECT_NEAR(battle[1]["maxHP"], levelStat(3, 5, 6) * 1.2 * 1.2, 0.01);
    // Beyond phase 2: the base set, still the percent of its count.
    EXPECT_EQ(mFight->mEnemyCharaStatuses[2]["SSID"], common->cellInt(master, 4, 4));
    EXPECT_NEAR(battle[2]["maxHP"], levelStat(5, 5, 6) * 1.2 * 1.7, 0.01);
    // A count beyond the evolution table changes nothing but is logged.
    EXPECT_FLOAT_EQ(battle[3]["maxHP"], levelStat(7, 5, 6) * 1.2f);
    EXPECT_TRUE(logContains("no evolution row for count 9"));
    EXPECT_EQ(battle[0].count("dropRate"), 0u);

    auto* scheduler = engine::Director::getInstance()->getScheduler();
    EXPECT_NEAR(momentOf(start, [&] { return mFight->getChildByName("stageNameModal") != nullptr; }), 1.25, 0.05);
    advance(0.6);
    // About 1.85 s, with the card still up: the speed-up may not begin before the card closes at
    // 2.0 s.
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
    EXPECT_NEAR(momentOf(start, [&] { return scheduler->getTimeScale() == 5.0f; }), 2.0, 0.05);
    EXPECT_TRUE(mFight->mPuzzleAutoMode);
    EXPECT_TRUE(mFight->isScheduled(schedule_selector(Fight::updateArenaAutoBattle)));
    // The rest of the entrance at five times the speed: 1.5 s and 1.8 s of scene time.
    EXPECT_NEAR(momentOf(start, [&] { return find("Fight[0]/#5")->getPositionX() < place(0).x + 480; }), 2.3, 0.05);
    // 2.0 s at normal speed plus 1.8 s divided by 5 is 2.36 s; the slide before it likewise starts
    // at 2.0 + 1.5 / 5 = 2.3 s.
    EXPECT_NEAR(momentOf(start, [&] { return turnStarted(); }), 2.36, 0.05);
    EXPECT_LT(common->mAutoBattleSeconds, 30);
    shot("pvp auto");
}

// The leader (chara 1) at level 12 with an ability learned at every level.
class FightAbilities : public FightEnemies {
protected:
    void seed(const std::string& dir) override
    {
        FightEnemies::seed(dir);
        std::string table = "level,skill_id,skill_count,ability_id,lvup_coin,sell_coin,hp,attack,defense,speed\n"
                            "int,int,int,int,int,int,float,float,float,float\n";
        // Ability 1 on each level with the same stats throughout, so the leader's attack starts
        // from exactly 100 at level 12 and any change comes from the item and the abilities.
        for (int level = 1; level <= 12; ++level)
            table += std::to_string(level) + ",0,0,1,0,0,200,100,50,1.5\n";
        std::ofstream(dir + "resource/csv/chara/chara_1.csv") << table;
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_character", "level = 12", "chara_id = 1"));
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("item", "id, level", "1, 1"));
    }
};

TEST_F(FightAbilities, TwelveAbilitiesApplyAndTenNamesRiseWithTheClosingEntry)
{
    layBoard({});
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    auto* common = Common::getInstance();
    // Item 1 (+5 % attack to the party) first, then twelve times +10 %.
    double attack = static_cast<float>(100.0 * 1.05);
    // Each step is narrowed to float to follow a value that is stored after each ability. 100
    // becomes 105 by the item and about 329.5 after twelve times 1.1.
    for (int i = 0; i < 12; ++i)
        attack = static_cast<float>(attack * 1.1);
    EXPECT_FLOAT_EQ(common->mUserCharaBattleStatuses[0]["physicsAttack"], static_cast<float>(attack));

    const engine::Vec2 leader = find("Fight[0]/#0")->getPosition();
    std::vector<std::string> names;
    // Other charas may show names as well; the offset of (-120, 40) from the leader's position
    // picks out the leader's own.
    for (auto* child : mFight->getChildren())
        if (child->getName() == "abilityName" && child->getPosition() == leader + engine::Vec2(-120, 40)) {
            names.push_back(static_cast<engine::Label*>(child->getChildByName("name"))->getString());
            EXPECT_EQ(child->getLocalZOrder(), 100);
        }
    // Ten names plus the closing entry. The twelve abilities are applied in full, as the attack
    // shows; only the display is cut off.
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "攻撃の心得"), 10);
    EXPECT_EQ(names.back(), "ほか");
    advance(1.0);
    shot("ability names");
    advance(5.0);
    for (auto* child : mFight->getChildren())
        EXPECT_NE(child->getName(), "abilityName");
}

TEST_F(FightEnemies, EffectCutPopupYesNoAndClose)
{
    layBoard({});
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    auto* common = Common::getInstance();
    // Gives back a bool so that each use can be wrapped in ASSERT_TRUE in the test itself. Asking
    // for exactly one layer also catches a popup left over from the step before.
    auto openPopup = [&] {
        EXPECT_TRUE(tap("Fight[0]/settingButton"));
        frames(1);
        return findAll("SettingLayer").size() == 1;
    };
    ASSERT_TRUE(openPopup());
    EXPECT_EQ(findAll("SettingLayer").front()->getLocalZOrder(), Fight::Z_OVERLAY);
    EXPECT_EQ(labelText("Fight[0]/SettingLayer[0]/frame/title"), "エフェクト設定");
    shot("setting");
    // The dimmed area swallows: a board touch starts no trace.
    tapCell(HexCell(3, 0));
    EXPECT_TRUE(mFight->mTraceCells.empty());
    ASSERT_TRUE(tap("Fight[0]/SettingLayer[0]/frame/yes"));
    frames(1);
    EXPECT_TRUE(findAll("SettingLayer").empty());
    EXPECT_TRUE(common->mEffectCutFlag);
    EXPECT_TRUE(UD::loadBool("EffectCutFlag"));

    // Closing without an answer must leave both the flag in memory and the stored one as they
    // were.
    ASSERT_TRUE(openPopup());
    ASSERT_TRUE(tap("Fight[0]/SettingLayer[0]/frame/close"));
    frames(1);
    EXPECT_TRUE(findAll("SettingLayer").empty());
    EXPECT_TRUE(common->mEffectCutFlag);
    EXPECT_TRUE(UD::loadBool("EffectCutFlag"));

    ASSERT_TRUE(openPopup());
    ASSERT_TRUE(tap("Fight[0]/SettingLayer[0]/frame/no"));
    frames(1);
    EXPECT_FALSE(common->mEffectCutFlag);

    ASSERT_TRUE(openPopup());
    ASSERT_TRUE(tap("Fight[0]/SettingLayer[0]/frame/yes"));
    frames(1);
    // A later launch reads the stored answer.
    engine::UserDefault::getInstance()->reload();
    // Clearing the flag in memory leaves the stored value as the only source from which
    // setEffectCutFlag can turn it on again.
    common->mEffectCutFlag = false;
    common->setEffectCutFlag();
    EXPECT_TRUE(common->mEffectCutFlag);
}

// Every kind of battle opens with its line-up and the first arrival opens the board.
struct ModeCase {
    // Used both as the suffix of the test name and as the name of the picture. It must be unique
    // and made of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    int mode;
    // Goes into mArenaMode: 1 for the daily, 2 for the weekly and 3 for the PVP battle.
    int arena;
};
// Built on the PVP fixture because its opponent has to be stored for the "pvp" case.
// WithParamInterface adds the parameter without a second Test base, which TestWithParam would
// bring in.
class FightLineUps : public FightPvp, public ::testing::WithParamInterface<ModeCase> { };

TEST_P(FightLineUps, OpenWithTheirEnemiesInPlace)
{
    const ModeCase& c = GetParam();
    auto* common = Common::getInstance();
    common->mArenaMode = c.arena;
    common->mPVPEnemyNo = 1;
    common->mAutoBattleSeconds = 30;
    UD::saveInt("DayOfWeekID", 2);
    layBoard({}, {}, c.mode == Fight::MODE_STAGE ? 0 : 1);
    ASSERT_TRUE(open(c.mode));
    ASSERT_FALSE(mFight->mEnemyCharaStatuses.empty());
    EXPECT_TRUE(coverShown());
    // The longest entrance measured above takes 3.8 s, so 6 s leaves room for each kind.
    ASSERT_GE(timeUntil([&] { return turnStarted(); }, 6), 0);
    EXPECT_TRUE(mFight->mWaveActive);
    EXPECT_FALSE(coverShown());
    frames(2);
    // Goes by the keys of the map, so a line-up with gaps is checked at the right tags and places.
    for (const auto& [index, stats] : mFight->mEnemyCharaStatuses) {
        EXPECT_FLOAT_EQ(find("Fight[0]/#" + std::to_string(5 + index))->getPositionX(), place(index).x);
        EXPECT_TRUE(find("Fight[0]/#" + std::to_string(20 + index))->isVisible());
    }
    advance(1.5);
    shot(c.name);
}

// The generator turns each case into a readable test name ending in its own name, such as
// "weekly", where the default would be a bare index.
INSTANTIATE_TEST_SUITE_P(Kinds, FightLineUps,
                         ::testing::Values(ModeCase { "stage", Fight::MODE_STAGE, 2 }, ModeCase { "daily", Fight::MODE_ARENA, 1 },
                                           ModeCase { "weekly", Fight::MODE_ARENA, 2 }, ModeCase { "pvp", Fight::MODE_ARENA, 3 },
                                           ModeCase { "auto", Fight::MODE_ARENA_AUTO, 2 }),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

} // namespace
