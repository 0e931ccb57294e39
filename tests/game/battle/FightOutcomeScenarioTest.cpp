// The battle's endings: stage progress with the first-clear bonus and its reward box, refused
// writes, the arena's rounds and enemy HP, PVP points, the continue offer and the auto battle's
// budget, each booked once.
#include "game/battle/OutcomeScenario.h"

#include "battle/rules/HitPoints.h"

#include "gacha_shop/ShopLayer.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Button.h"

#include <cmath>

namespace {

// The first "shop_kakin" row's diamonds of the sample set.
constexpr int kBonus = 5;

// The two flags are independent: the last stage has both false, since no row follows it and no
// first-clear bonus is due.
struct StageCase {
    const char* name;
    int type;          // 1 normal, 2 special
    int stage;         // the stage cleared
    bool nextEntered;  // the next stage's row is there before the victory
    bool firstClear;
};

class StageVictory : public OutcomeScenario, public ::testing::WithParamInterface<StageCase> { };

// Takes the counters before the ending, asks for the victory twice and compares differences, so a
// second booking by the repeated call, the replayed box callback or the way home would show.
TEST_P(StageVictory, BooksTheStageOnceAndGoesHome)
{
    const StageCase& c = GetParam();
    openWave();
    auto* common = Common::getInstance();
    common->mStageType = c.type;
    common->mStageID = c.stage;
    const std::string table = c.type == 2 ? "stage_special" : "stage_normal";
    // Clearing stage 1 looks for the row id = 2. For stage 10 this is id = 11, which must stay
    // absent.
    const std::string next = "id = " + std::to_string(c.stage + 1);
    // The special stage gets its own row with clear_flag 0, so the 1 expected after the victory
    // can come only from the ending.
    if (c.type == 2) {
        ASSERT_TRUE(WXSqlite::getInstance()->insertData(table, "id, progress, clear_flag", std::to_string(c.stage) + ", 0, 0"));
    }
    if (c.nextEntered) {
        // The special table takes a third value for clear_flag: stage 1 inserts "2, 0, 0" there
        // but "2, 0" into stage_normal.
        ASSERT_TRUE(WXSqlite::getInstance()->insertData(table, c.type == 2 ? "id, progress, clear_flag" : "id, progress",
                                                        std::to_string(c.stage + 1) + (c.type == 2 ? ", 0, 0" : ", 0")));
    }
    // Read after the rows above are inserted and before the ending, so the checks below measure
    // what the victory alone changed.
    const int stageId = value("stage_id", "user_parameter", "id = 1");
    const int before = diamonds();
    const int cleared = mission(7);
    // The result is dropped on purpose: the call empties the record of played sounds, so the count
    // below covers the ending only.
    sounds();

    // A second wiped-out side in the same attack asks again.
    mFight->setVictoryOrDefeat(true, false);
    mFight->setVictoryOrDefeat(true, false);
    EXPECT_EQ(countOf(sounds(), "se_vs_win"), 1);
    EXPECT_EQ(comment(), common->getText(33));
    EXPECT_NE(mFight->getChildByName("stageClear"), nullptr);
    EXPECT_TRUE(coverShown());
    // The condition reads as (firstClear || nextEntered) ? 1 : 0. A row entered beforehand must
    // still count 1, so the ending may neither miss it nor add a duplicate.
    EXPECT_EQ(count(table, next), c.firstClear || c.nextEntered ? 1 : 0) << c.name;
    EXPECT_EQ(value("stage_id", "user_parameter", "id = 1"), stageId + (c.firstClear ? 1 : 0)) << c.name;
    EXPECT_EQ(mission(7), cleared + (c.firstClear ? 1 : 0)) << c.name;
    EXPECT_EQ(diamonds(), before + (c.firstClear ? kBonus : 0)) << c.name;
    // The label is compared with the stored count read again, so a bonus written without
    // refreshing the header would fail here.
    EXPECT_EQ(labelText("Fight[0]/diamondBG/diamond"), std::to_string(diamonds())) << "the header follows";
    if (c.type == 2) {
        EXPECT_EQ(value("clear_flag", "stage_special", "id = " + std::to_string(c.stage)), 1) << c.name;
    }
    // An assertion that stops the test, because the steps below wait for the box to land and open
    // on a first clear.
    ASSERT_EQ(rewardBox() != nullptr, c.firstClear) << c.name;
    advance(0.5);
    shot("victory");
    if (c.firstClear) {
        ASSERT_TRUE(waitFor([&] { return mFight->getChildByName("rewardIcon") != nullptr; }, 3)) << "the box never landed";
        shot("box");
        // An end callback played again (as after a return from the background) opens nothing twice.
        if (auto* box = dynamic_cast<ss::Player*>(rewardBox()))
            mFight->ssCallbackStageClearDropBoxDropEnd(box);
        // Counted over the children, since a lookup by name gives back a single node and would
        // hide a second icon.
        int icons = 0;
        for (auto* child : mFight->getChildren())
            icons += child->getName() == "rewardIcon" ? 1 : 0;
        EXPECT_EQ(icons, 1);
        EXPECT_EQ(find("Fight[0]/rewardIcon")->getDumpDetail(), "shopitem/shopitem_1.png");
        advance(2.1);
        shot("reward");
        ASSERT_TRUE(waitFor([&] { return rewardBox() == nullptr; }, 3)) << "the box never opened";
    }
    ASSERT_TRUE(waitForScene("Main", 3.5)) << c.name;
    // Read again after the scene change, to catch a bonus paid late by the repeated victory or the
    // replayed callback.
    EXPECT_EQ(diamonds(), before + (c.firstClear ? kBonus : 0)) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(Stages, StageVictory,
                         ::testing::Values(StageCase { "first clear", 1, 1, false, true },
                                           StageCase { "replay", 1, 1, true, false },
                                           StageCase { "last stage", 1, 10, false, false },
                                           StageCase { "special, next entered", 2, 1, true, false },
                                           StageCase { "special first clear", 2, 2, false, true }),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "special, next entered" becomes
                             // "special__next_entered".
                             std::string name = info.param.name;
                             // Each char goes through unsigned char because std::isalnum is
                             // undefined for negative values.
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Each case makes the database refuse one of the victory's writes and then checks that the other
// writes of the same first clear are gone too, while the battle still ends and goes home.
TEST_F(OutcomeScenario, RefusedWritesCountNothingAndShowNoBox)
{
    const struct {
        const char* name;
        const char* table;
        const char* verb;
        bool unlocked;
    } cases[] = {
        { "next row refused", "stage_normal", "INSERT", false },
        // The first clear lands whole or not at all: no stage opened without its bonus.
        { "bonus refused", "user_parameter", "UPDATE", false },
        { "mission refused", "mission", "UPDATE", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWave();
        auto* common = Common::getInstance();
        common->mStageType = 1;
        // Stage 3 is cleared, so the row the victory would open is id = 4.
        common->mStageID = 3;
        refuseWrites(c.table, c.verb);
        const int stageId = value("stage_id", "user_parameter", "id = 1");
        const int before = diamonds();
        const int cleared = mission(7);
        mFight->setVictoryOrDefeat(true, false);
        // In the bonus and mission cases the INSERT of row 4 is not itself refused, so its absence
        // shows that the whole booking was rolled back.
        EXPECT_EQ(count("stage_normal", "id = 4"), c.unlocked ? 1 : 0);
        EXPECT_EQ(mission(7), cleared + (c.unlocked ? 1 : 0));
        EXPECT_EQ(value("stage_id", "user_parameter", "id = 1"), stageId);
        EXPECT_EQ(diamonds(), before);
        EXPECT_EQ(rewardBox(), nullptr) << "no box for a bonus not written";
        ASSERT_TRUE(waitForScene("Main", 3.5));
        // The trigger outlives the battle, so it is dropped before the next case, which must meet
        // only its own refusal. The first case drops refuse_INSERT_stage_normal.
        ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction(
            c.table, { std::string("DROP TRIGGER refuse_") + c.verb + "_" + c.table }));
    }
}

// mItemDropping is set by hand to stand for a box still playing. The ending asked for meanwhile is
// held back and carried out once the flag falls.
TEST_F(OutcomeScenario, LastKillDuringAnItemBoxShowsTheVictoryAfterIt)
{
    openWave();
    Common::getInstance()->mStageID = 1;
    mFight->mItemDropping = true;
    mFight->setVictoryOrDefeat(true, false);
    // Asked while waiting: the first ending asked for is the one carried out.
    mFight->setVictoryOrDefeat(false, true);
    // The turns stop at once when the ending is asked for, but the puzzle stays running until the
    // item box is done.
    EXPECT_FALSE(turnStarted());
    EXPECT_TRUE(mFight->mPuzzleRunning);
    advance(0.6);
    EXPECT_TRUE(mFight->mPuzzleRunning) << "the box still plays";
    mFight->mItemDropping = false;
    advance(0.5);
    EXPECT_FALSE(mFight->mPuzzleRunning);
    // Text 33 is the victory's comment, so the defeat asked for second has not replaced the
    // waiting victory.
    EXPECT_EQ(comment(), Common::getInstance()->getText(33));
    EXPECT_NE(rewardBox(), nullptr);
}

// In a last round, 5 for the daily arena and 10 for the weekly one, roundAfter equals round.
struct ArenaCase {
    const char* name;
    int arenaMode;     // 1 daily, 2 weekly
    int round;         // at the battle
    int roundAfter;    // after the victory
};

class ArenaVictory : public OutcomeScenario, public ::testing::WithParamInterface<ArenaCase> { };

// Asks for the victory twice, then checks that the round rose by one at most and that the enemy
// rows hold full HP computed from the character tables.
TEST_P(ArenaVictory, RaisesTheRoundAndRefillsItsLineUp)
{
    const ArenaCase& c = GetParam();
    auto* common = Common::getInstance();
    common->mArenaMode = c.arenaMode;
    const std::string roundTable = c.arenaMode == 1 ? "arena_daily" : "arena";
    const std::string enemyTable = c.arenaMode == 1 ? "arena_daily_enemy" : "arena_enemy";
    openWave(Fight::MODE_ARENA);
    // Written after the wave has opened, so the victory has to count on from the stored round.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData(roundTable, "round = " + std::to_string(c.round), "id = 1"));
    mFight->setVictoryOrDefeat(true, false);
    mFight->setVictoryOrDefeat(true, false);
    // With the victory asked twice, round 3 must become 4 and not 5, and a last round must stay
    // where it is.
    EXPECT_EQ(value("round", roundTable, "id = 1"), c.roundAfter);
    const auto lineUp = common->getCurrentArenaEnemyCharacters();
    // An empty line-up would let the loop below pass without checking a single row.
    ASSERT_FALSE(lineUp.empty());
    for (std::size_t i = 0; i < lineUp.size(); ++i) {
        const auto levels = common->getCSV("chara/chara_" + std::to_string(lineUp[i].at("charaID")));
        // Levels count from 1 and table rows from 0, hence the - 1. Column 6 gives the maximum HP,
        // and the cast drops any fraction.
        const int hp = static_cast<int>(common->cellFloat(levels, lineUp[i].at("charaLevel") - 1, 6));
        // The enemy rows are numbered from 1, so the first of the line-up is id = 1.
        const std::string row = "id = " + std::to_string(i + 1);
        EXPECT_EQ(value("max_hp", enemyTable, row), hp) << i;
        EXPECT_EQ(value("current_hp", enemyTable, row), hp) << i;
    }
    ASSERT_TRUE(waitForScene("Arena", 3.5));
}

INSTANTIATE_TEST_SUITE_P(Rounds, ArenaVictory,
                         ::testing::Values(ArenaCase { "daily", 1, 1, 2 }, ArenaCase { "weekly", 2, 3, 4 },
                                           ArenaCase { "weekly last", 2, 10, 10 }, ArenaCase { "daily last", 1, 5, 5 }));

// HP is saved rounded up, so 12.2 becomes 13 and 0.5 becomes 1: an enemy still standing is not
// stored as fallen. With both at 0 or below, the round rises to 2 even though a defeat was asked
// for.
TEST_F(OutcomeScenario, ArenaDefeatAndRetreatSaveTheEnemiesHPRoundedUp)
{
    const struct {
        const char* name;
        bool escaped;
        float first, second; // the enemies' HP at the end
        int savedFirst, savedSecond;
        int round;
    } cases[] = {
        { "retreat", true, 12.2f, 300, 13, 300, 1 },
        { "defeat", false, 0.5f, 41, 1, 41, 1 },
        { "every enemy down", false, 0, -3, 0, 0, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Common::getInstance()->mArenaMode = 1;
        openWave(Fight::MODE_ARENA);
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_daily", "round = 1", "id = 1"));
        // Both rows start at full HP, so the lower values expected below must have been written by
        // the ending.
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_daily_enemy", "max_hp = 300, current_hp = 300", "id > 0"));
        setHP(enemyHP(0), c.first, 300);
        setHP(enemyHP(1), c.second, 300);
        sounds();
        mFight->setVictoryOrDefeat(false, c.escaped);
        EXPECT_EQ(countOf(sounds(), "se_vs_lose"), 1);
        EXPECT_EQ(value("round", "arena_daily", "id = 1"), c.round);
        // The saved HP is compared only while the round stays at 1. When it goes up to 2, the
        // savedFirst and savedSecond of that case are not used.
        if (c.round == 1) {
            EXPECT_EQ(value("current_hp", "arena_daily_enemy", "id = 1"), c.savedFirst);
            EXPECT_EQ(value("current_hp", "arena_daily_enemy", "id = 2"), c.savedSecond);
            EXPECT_EQ(value("max_hp", "arena_daily_enemy", "id = 1"), 300);
        }
        EXPECT_EQ(mFight->getChildByTag(Fight::TAG_LOSE_BANNER) != nullptr, !c.escaped);
        ASSERT_TRUE(waitForScene("Arena", 3.5));
    }
}

// A win adds 4 points, or 3 when the flag says no point was taken at the start, and takes back one
// stored loss without going below 0. A loss changes nothing here, because its loss was already
// counted at the start.
TEST_F(OutcomeScenario, PVPPointsFollowTheFlagOfTheBattleUnderWay)
{
    const struct {
        const char* name;
        bool win;
        bool noPointTaken; // the arena found no point to take at the start
        // Including the start's loss means a win turns 2 into 1, while a defeat leaves 1 as it is.
        int lose;          // stored before the ending, the start's loss included
        int point, win_, loseAfter;
    } cases[] = {
        { "win", true, false, 2, 10 + 4, 1, 1 },
        { "win with no point taken", true, true, 1, 10 + 3, 1, 0 },
        { "win with no loss stored", true, false, 0, 10 + 4, 1, 0 },
        { "loss", false, false, 1, 10, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Common::getInstance()->mArenaMode = 2;
        openWave(Fight::MODE_ARENA);
        // The wave is opened under mode 2 and the mode becomes 3 only now, so it is the ending
        // that sees the PVP mode.
        Common::getInstance()->mArenaMode = 3;
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("arena_pvp", "point = 10, win = 0, lose = " + std::to_string(c.lose), "id = 1"));
        UD::saveBool("PVPPointZeroFlag", c.noPointTaken);
        mFight->setVictoryOrDefeat(c.win, false);
        EXPECT_EQ(value("point", "arena_pvp", "id = 1"), c.point);
        EXPECT_EQ(value("win", "arena_pvp", "id = 1"), c.win_);
        EXPECT_EQ(value("lose", "arena_pvp", "id = 1"), c.loseAfter);
        EXPECT_FALSE(UD::loadBool("PVPPointZeroFlag")) << "the flag told of this battle only";
        ASSERT_TRUE(waitForScene("Arena", 4.5));
    }
}

// First taps the button while the wave is not live and expects no change, then retreats for real
// and asks for two more endings, which must both be ignored.
TEST_F(OutcomeScenario, RetreatEndsOnceAndOnlyALiveBattle)
{
    openWave();
    // Between waves the battle is not live: the button stops nothing.
    mFight->mWaveActive = false;
    ASSERT_TRUE(tap("Fight[0]/retreatButton"));
    EXPECT_TRUE(turnStarted()) << "a retreat during the wave-end wait froze the battle";
    EXPECT_TRUE(mFight->mPuzzleRunning);
    EXPECT_EQ(mFight->mEnding, Fight::Ending::None);
    // Makes the battle live again, so the same tap now counts.
    mFight->mWaveActive = true;

    const int stageId = value("stage_id", "user_parameter", "id = 1");
    sounds();
    ASSERT_TRUE(tap("Fight[0]/retreatButton"));
    EXPECT_FALSE(turnStarted());
    mFight->setVictoryOrDefeat(false, true);
    mFight->setVictoryOrDefeat(true, false);
    // Kept in a variable because reading the sounds empties the record, and both counts below need
    // the same list.
    const auto played = sounds();
    EXPECT_EQ(countOf(played, "se_vs_lose"), 1);
    EXPECT_EQ(countOf(played, "se_vs_win"), 0);
    // Text 105 belongs to the retreat. Text 33 here would mean that the later victory had taken
    // over.
    EXPECT_EQ(comment(), Common::getInstance()->getText(105));
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_LOSE_BANNER), nullptr) << "a retreat shows no banner";
    shot("retreat");
    ASSERT_TRUE(waitForScene("Main", 3.5));
    // The victory asked for after the retreat must not have opened a stage either.
    EXPECT_EQ(value("stage_id", "user_parameter", "id = 1"), stageId);
}

// A story defeat waits for the continue offer.
class ContinueOffer : public OutcomeScenario {
protected:
    // Brings the battle to a defeat with the whole party at 0 HP and returns once the offer is
    // open. Slot 1 gets a maximum of 12000 for the wide HP label, and slot 2 a busy flag that the
    // revival has to clear.
    void defeat(int diamondsBefore)
    {
        openWave();
        setDiamonds(diamondsBefore);
        for (int slot = 0; slot < 4; ++slot)
            setHP(memberHP(slot), 0, slot == 1 ? 12000 : 100);
        mFight->mUserCharaBusyFlags[2] = true;
        sounds();
        const double at = getElapsed();
        mFight->setVictoryOrDefeat(false, false);
        EXPECT_EQ(countOf(sounds(), "se_vs_lose"), 1);
        ASSERT_TRUE(waitForNode(kYes, 2.5)) << dumpTree();
        // Measured from the defeat itself: the offer may come between 1.95 and 2.05 s later, not
        // merely within the 2.5 s limit.
        EXPECT_NEAR(getElapsed() - at, 2.0, 0.05) << "the offer follows the banner";
    }
    // "#139" finds the offer's node by its tag, not by its name.
    static constexpr const char* kYes = "Fight[0]/#139/frame/yes";
    static constexpr const char* kNo = "Fight[0]/#139/frame/no";
};

// The colour of the yes button is fixed by the diamonds at the opening, but the tap goes by the
// count stored at that moment: an offer opened with 0 still revives after 3 are added.
TEST_F(ContinueOffer, YesRevivesForOneDiamondAndTheStoredCountDecides)
{
    const struct {
        const char* name;
        int diamonds;  // when the offer opens
        int bought;    // added through the shop before yes
        bool revives;
    } cases[] = {
        { "exactly one", 1, 0, true },
        { "none", 0, 0, false },
        { "bought through plus", 0, 3, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defeat(c.diamonds);
        EXPECT_EQ(labelText("Fight[0]/#139/frame/diamondBG/diamond"), std::to_string(c.diamonds));
        auto* yes = static_cast<engine::ui::Button*>(find(kYes));
        EXPECT_EQ(yes->getColor(), c.diamonds < 1 ? engine::Color3B(166, 166, 166) : engine::Color3B(255, 255, 255));
        EXPECT_NE(mFight->getChildByTag(Fight::TAG_LOSE_BANNER), nullptr);
        if (c.bought > 0) {
            ASSERT_TRUE(tap("Fight[0]/#139/frame/diamondBG/plus"));
            ASSERT_EQ(findAll("ShopLayer").size(), 1u) << "the shop opens over the offer";
            // The purchase is played by writing the new count directly and closing the shop, so
            // the offer gets no other notice of it.
            setDiamonds(c.diamonds + c.bought);
            findAll("ShopLayer").front()->removeFromParent();
        }
        shot(std::string("offer-") + std::to_string(c.diamonds));
        sounds();
        ASSERT_TRUE(tap(kYes));
        // A refused yes leaves the offer open and the count at 0, so the case has to go home
        // through no before the next one opens.
        if (!c.revives) {
            EXPECT_TRUE(sounds().empty()) << "a yes without diamonds is silent";
            EXPECT_NE(tryFind(kYes), nullptr);
            EXPECT_EQ(diamonds(), 0);
            ASSERT_TRUE(tap(kNo));
            ASSERT_TRUE(waitForScene("Main", 1.5));
            continue;
        }
        // One diamond is spent: 1 + 0 - 1 leaves 0, and 0 + 3 - 1 leaves 2.
        EXPECT_EQ(diamonds(), c.diamonds + c.bought - 1);
        EXPECT_EQ(labelText("Fight[0]/diamondBG/diamond"), std::to_string(diamonds()));
        EXPECT_EQ(tryFind("Fight[0]/#139"), nullptr);
        EXPECT_EQ(mFight->getChildByTag(Fight::TAG_LOSE_BANNER), nullptr);
        // The revival must undo everything the defeat left on each slot: HP, the node tagged
        // TAG_LOST + slot, the hidden body and the busy flag set on slot 2.
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_FLOAT_EQ(memberHP(slot)["currentHP"], memberHP(slot)["maxHP"]) << slot;
            EXPECT_FALSE(find("Fight[0]/#" + std::to_string(Fight::TAG_LOST + slot))->isVisible()) << slot;
            EXPECT_TRUE(find("Fight[0]/#" + std::to_string(slot))->isVisible()) << slot;
            EXPECT_FALSE(mFight->mUserCharaBusyFlags[slot]) << slot;
        }
        // The bar of slot 1, whose five-digit maximum is shown narrowed to 0.7 and shifted to -40
        // instead of at full width.
        auto* wide = find("Fight[0]/#11/hp");
        EXPECT_EQ(labelText("Fight[0]/#11/hp"), "12000");
        EXPECT_FLOAT_EQ(wide->getScaleX(), 0.7f);
        EXPECT_FLOAT_EQ(wide->getPositionX(), -40);
        EXPECT_TRUE(turnStarted());
        EXPECT_TRUE(mFight->mPuzzleRunning);
        EXPECT_TRUE(mFight->mWaveActive);
        EXPECT_FALSE(coverShown());
        EXPECT_EQ(mFight->currentTurnType, 0);
        // The bar is read only after 1.1 s, which leaves it time to fill up again.
        advance(1.1);
        EXPECT_FLOAT_EQ(static_cast<engine::ProgressTimer*>(find("Fight[0]/#10/timerHP"))->getPercentage(), 100);
        shot("revived");
        // A later defeat offers the continue again.
        mFight->setVictoryOrDefeat(false, false);
        // This works only if the revival cleared the first ending, since a battle that still held
        // one would ignore the second defeat.
        ASSERT_TRUE(waitForNode(kNo, 2.5));
        ASSERT_TRUE(tap(kNo));
        ASSERT_TRUE(waitForScene("Main", 1.5));
    }
}

// The enemies are brought down while the offer is open, so the yes revives the party with nobody
// left to fight, and the wave must count as won without ending the battle.
TEST_F(ContinueOffer, AContinueWithNoEnemyStandingGoesOnAsAfterTheLastKill)
{
    defeat(2);
    setHP(enemyHP(0), 0, 100);
    setHP(enemyHP(1), 0, 100);
    // Progress must be 0 here for the 1 below to prove that the wave was booked by the continue.
    ASSERT_EQ(value("progress", "stage_normal", "id = 1"), 0);
    ASSERT_TRUE(tap(kYes));
    EXPECT_TRUE(coverShown()) << "nobody to fight: the board stays covered";
    // The wave is won and the party runs on to the next one.
    ASSERT_TRUE(waitFor([&] { return mFight->mWaveEnding; }, 1.0));
    EXPECT_EQ(value("progress", "stage_normal", "id = 1"), 1);
    // A won wave with more to come is not an ending, and the earlier defeat must be gone as well.
    EXPECT_EQ(mFight->mEnding, Fight::Ending::None);
}

// The budget is cut by hand once the wave is open and the countdown is then called directly, so
// each step's arithmetic can be checked.
TEST_F(OutcomeScenario, AutoBattleBudgetRunsOutIntoADefeatAtScaleOne)
{
    auto* common = Common::getInstance();
    common->mArenaMode = 2;
    common->mAutoBattleSeconds = 30;
    openWave(Fight::MODE_ARENA_AUTO);
    ASSERT_FLOAT_EQ(timeScale(), 5.0f);
    // At scale 5 a frame of 0.5 s is 0.1 s of real time.
    common->mAutoBattleSeconds = 0.25f;
    mFight->updateArenaAutoBattle(0.5f);
    // 0.5 / 5 = 0.1 is taken from 0.25, which leaves 0.15.
    EXPECT_NEAR(common->mAutoBattleSeconds, 0.15f, 1e-5);
    mFight->updateArenaAutoBattle(1.0f);
    // This step takes 1.0 / 5 = 0.2 from the remaining 0.15 and must stop at 0 instead of going to
    // -0.05.
    EXPECT_FLOAT_EQ(common->mAutoBattleSeconds, 0);
    EXPECT_EQ(labelText("Fight[0]/autoBattleSecondsText"), common->formatText(60, { 0.0 }));
    // The countdown has to take itself off the schedule, or it would keep running through the
    // defeat.
    EXPECT_FALSE(mFight->isScheduled(schedule_selector(Fight::updateArenaAutoBattle)));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "the defeat resets the scale";
    EXPECT_NE(mFight->getChildByTag(Fight::TAG_LOSE_BANNER), nullptr);
    ASSERT_TRUE(waitForScene("Arena", 3.5));
}

// A budget of 0, or one used up before the wave is live, must neither be lost early nor forgotten:
// the defeat falls on the first live step.
TEST_F(OutcomeScenario, AutoBattleOpenedWithItsBudgetSpentLosesAtItsFirstLiveStep)
{
    auto* common = Common::getInstance();
    common->mArenaMode = 2;
    const int round = value("round", "arena", "id = 1");
    // 0.1 s of budget runs out at scale 5 within the 0.36 s between the round card and the
    // live wave.
    for (float budget : { 0.0f, 0.1f }) {
        SCOPED_TRACE(budget);
        common->mAutoBattleSeconds = budget;
        layBoard({});
        ASSERT_TRUE(open(Fight::MODE_ARENA_AUTO));
        // -1 means the wave has not been live yet. The condition below stores the first moment it
        // is, before it looks at the ending.
        double live = -1;
        ASSERT_GE(timeUntil([&] {
            if (live < 0 && mFight->mWaveActive)
                live = getElapsed();
            return mFight->mEnding != Fight::Ending::None;
        }, 8), 0) << "the battle ran on with its budget spent\n" << dumpTree();
        // Still negative if the battle ended without the wave having been live, which would be a
        // defeat too early.
        ASSERT_GE(live, 0);
        // One and a half frames at 60 per second: room for a single step and rounding, not for a
        // second step.
        EXPECT_LE(getElapsed() - live, 1.5 / 60) << "lost at the first step the wave was live";
        EXPECT_FALSE(mFight->mEndingVictory);
        // With an enemy still standing, it was the budget and not a kill that ended the battle.
        EXPECT_TRUE(HitPoints::anyStanding(mFight->mEnemyCharaBattleStatuses));
        EXPECT_FLOAT_EQ(common->mAutoBattleSeconds, 0);
        EXPECT_FALSE(mFight->isScheduled(schedule_selector(Fight::updateArenaAutoBattle)));
        EXPECT_NE(mFight->getChildByTag(Fight::TAG_LOSE_BANNER), nullptr);
        ASSERT_TRUE(waitForScene("Arena", 3.5));
        EXPECT_EQ(value("round", "arena", "id = 1"), round) << "no victory raised the round";
    }
}

// Checks first that a countdown running out with no enemy standing does not turn into a defeat,
// then that the victory leads to a new battle still at scale 5.
TEST_F(OutcomeScenario, AutoBattleVictoryOpensTheNextAtScaleFive)
{
    auto* common = Common::getInstance();
    common->mArenaMode = 2;
    common->mAutoBattleSeconds = 30;
    openWave(Fight::MODE_ARENA_AUTO);
    // Every enemy down when the budget ends: the kill step ends the battle, not the countdown.
    setHP(enemyHP(0), 0, 100);
    setHP(enemyHP(1), 0, 100);
    common->mAutoBattleSeconds = 0.01f;
    mFight->updateArenaAutoBattle(1.0f);
    EXPECT_EQ(mFight->mEnding, Fight::Ending::None);
    // Refilled because the next battle takes over the same budget and would lose at its first live
    // step with nothing left.
    common->mAutoBattleSeconds = 30;
    // Kept only to compare addresses: the old battle may be gone after the scene change, so it
    // must not be used through this pointer.
    Fight* first = mFight;
    mFight->setVictoryOrDefeat(true, false);
    EXPECT_FLOAT_EQ(timeScale(), 5.0f);
    // The old screen also answers to "Fight", so the wait needs a different object as well as the
    // running scene's name.
    ASSERT_TRUE(waitFor([&] { return !findAll("Fight").empty() && findAll("Fight").front() != first
                                  && getRunningScene()->getName() == "Fight"; }, 20));
    EXPECT_FLOAT_EQ(timeScale(), 5.0f);
    common->stopFever();
}

} // namespace
