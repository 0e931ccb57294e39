// Moves on the board through the harness: a traced chain, an absent colour's energy, the
// super-time button and super time, a touch taken away mid-trace and a trace dropped for a
// busy member.
#include "game/battle/FightScenario.h"

#include "Common.h"

#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "sskit/Player.h"

namespace {

const std::vector<HexCell> kColumnChain = { HexCell(0, 0), HexCell(0, 1), HexCell(0, 2) };

std::map<int, int> chainOf(int colour)
{
    return { { 0, colour }, { 1, colour }, { 2, colour } };
}

constexpr double kFrame = 1.0 / 60;

TEST_F(FightScenario, TracedChainErasesRefillsHintsRescuesAndPassesTheTurn)
{
    // After the erase column 0 reads 2 1 2 from its fallen panels and 1 2 1 from new ones:
    // no chain is left anywhere, so the refill puts the rescue panel at (3, 2).
    layBoard(chainOf(1), { 0, 0, 0, 1, 2, 1 });
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    // The opening refill found the chain: its hint is fully shown 4.0 s after the panels fell.
    EXPECT_TRUE(mFight->mIsHintShown);
    auto* hint = mFight->mHintSprites[0];
    ASSERT_NE(hint, nullptr);
    const double shown = timeUntil([&] { return hint->getOpacity() == 255; }, 5) + 2 * kFrame;
    EXPECT_NEAR(shown, 4.0, 1.5 * kFrame);
    advance(1.6);
    EXPECT_LT(hint->getOpacity(), 255) << "the cycle fades it out after 1.5 s";

    readyWave();
    frames(1);
    sounds();
    clearLog();
    trace(kColumnChain);
    shot("trace");
    EXPECT_TRUE(logContains("onTouchBegan"));
    EXPECT_TRUE(logContains("hideIcon : 6"));
    ASSERT_EQ(mFight->mMoveQueue.size(), 1u);
    EXPECT_EQ(mFight->mMoveQueue[0], (Fight::MoveRecord { 3, 3, 0, 0, 0, 0 }));
    EXPECT_FALSE(mFight->mIsHintShown);
    EXPECT_EQ(mFight->mHintSprites[0], nullptr);
    const auto played = sounds();
    for (const char* tone : { "battle_tap_1", "battle_tap_2", "battle_tap_3", "erase" })
        EXPECT_EQ(countOf(played, tone), 1) << tone;
    EXPECT_EQ(countOf(played, "drop1"), 3);
    const int column[] = { 2, 1, 2, 1, 2, 1 };
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(mFight->panelKind(0, row), column[row]) << row;
    EXPECT_EQ(mFight->panelKind(3, 2), 12) << "dead board: the rescue panel";
    EXPECT_EQ(mFight->checkSpecialPanel(), 1);
    // New panels wait 0.3 s up high; the fallen ones come from where they stood.
    EXPECT_FLOAT_EQ(mFight->mPanelSprites[HexCell(0, 3).index()]->getPositionY(), 1050);
    EXPECT_FLOAT_EQ(mFight->mPanelSprites[HexCell(0, 0).index()]->getPositionY(), HexCell(0, 3).iconY() + 42);
    EXPECT_TRUE(coverShown());
    EXPECT_TRUE(mFight->mAutoFightDoing);

    // One record a frame: the fire member (the leader) attacks.
    ASSERT_GE(timeUntil([&] { return mFight->mMoveQueueIndex == 1; }, 0.1), 0);
    EXPECT_TRUE(mFight->mUserCharaBusyFlags.at(0));
    EXPECT_FALSE(mFight->mUserCharaBusyFlags.at(1));
    EXPECT_EQ(mFight->currentAttackerNum, 1);
    EXPECT_TRUE(logContains("hideIcon : 7"));
    // A basic attack from a counter of 0: it runs out after 0.85 s and strikes 0.05 s later.
    auto* leader = dynamic_cast<ss::Player*>(find("Fight[0]/#0"));
    const double strikes = timeUntil([&] { return leader->getPlayAnimeName() == "chara1/attack"; }, 2);
    EXPECT_NEAR(strikes, 0.9, 1.5 * kFrame);

    // Back home after the resolution's 0.5 s and its run-back.
    const double free = timeUntil([&] { return !mFight->mUserCharaBusyFlags.at(0); }, 2);
    EXPECT_NEAR(strikes + free, 1.4, 1.5 * kFrame);
    EXPECT_FALSE(mFight->mIsTouching) << "the touch flags went 0.2 s after the refill";
    const double passed = timeUntil([&] { return mFight->currentTurnType != 0; }, 3);
    EXPECT_NEAR(passed, 1.26, 1.5 * kFrame);
    // The enemies have the turn; with none to act the board opens 0.3 s later.
    const double back = timeUntil([&] { return !coverShown(); }, 1);
    EXPECT_NEAR(back, 0.3, 2.5 * kFrame);
    EXPECT_EQ(mFight->currentTurnType, 0);
    EXPECT_FALSE(mFight->mAutoFightDoing);
    EXPECT_GE(mFight->mTurnNumber, 1);
    advance(2.0);
    EXPECT_EQ(mFight->currentTurnType, 0) << "the other delayed turn ends belong to the old turn";

    // The rescue panel takes every panel of one colour; the scripted pick is the first colour
    // in scan order, water (column 0 row 0).
    advance(0.3);
    int water = 0;
    for (const HexCell& cell : boardCells())
        water += mFight->panelKind(cell.col, cell.row) == 2;
    tapCell(HexCell(3, 2));
    frames(1);
    ASSERT_EQ(mFight->mMoveQueue.size(), 2u);
    EXPECT_EQ(mFight->mMoveQueue[1], (Fight::MoveRecord { water, 0, water, 0, 0, 0 }));
    EXPECT_NE(mFight->panelKind(3, 2), 0);
    EXPECT_TRUE(mFight->mUserCharaBusyFlags.at(1)) << "the water member attacks";
}

TEST_F(FightScenario, AbsentColourChargesTheGaugeStepByStep)
{
    layBoard(chainOf(DARK));
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    frames(1);
    trace(kColumnChain);
    sounds();
    ASSERT_GE(timeUntil([&] { return mFight->mMoveQueueIndex == 1; }, 0.1), 0);
    // Dispatched in this frame: nobody is dark, so the three panels fly to the gauge.
    EXPECT_EQ(mFight->currentAttackerNum, 0);
    for (const auto& [slot, busy] : mFight->mUserCharaBusyFlags)
        EXPECT_FALSE(busy) << slot;
    std::vector<double> steps;
    double turn = -1;
    const double start = getElapsed();
    float last = 0;
    while (getElapsed() - start < 2.0) {
        frames(1);
        if (mFight->energy != last) {
            steps.push_back(getElapsed() - start + kFrame);
            last = mFight->energy;
        }
        if (turn < 0 && mFight->currentTurnType != 0)
            turn = getElapsed() - start + kFrame;
    }
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 1.1, 1.5 * kFrame);
    EXPECT_NEAR(steps[1], 1.2, 1.5 * kFrame);
    EXPECT_NEAR(steps[2], 1.3, 1.5 * kFrame);
    EXPECT_NEAR(turn, 1.4, 1.5 * kFrame);
    std::vector<std::string> coins;
    for (const auto& name : sounds())
        if (name.rfind("se_coinget", 0) == 0)
            coins.push_back(name);
    EXPECT_EQ(coins, (std::vector<std::string> { "se_coinget", "se_coingetfin", "se_coinget" }));
    EXPECT_FLOAT_EQ(mFight->energy, 0.6f);
    EXPECT_EQ(labelText("Fight[0]/superTime"), "0.60");
    auto* bar = dynamic_cast<engine::ProgressTimer*>(find("Fight[0]/timerSuperTimeBase/timerSuperTime"));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->getPercentage(), 6.0, 1e-4);
    EXPECT_FALSE(coverShown()) << "the turn came back";
}

TEST_F(FightScenario, SuperTimeButtonRefusesThenRunsGroupTapsAndDispatchesAfterwards)
{
    layBoard(chainOf(1));
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    const std::string button = "Fight[0]/superTimeButton";
    auto refused = [&](const std::string& word) {
        clearLog();
        tap(button);
        frames(1);
        return logContains(word) && !mFight->_isUsingEnergy;
    };
    EXPECT_TRUE(refused("return 1")) << "no wave yet";
    readyWave();
    frames(1);
    mFight->mUserCharaBusyFlags[2] = true;
    EXPECT_TRUE(refused("return 2"));
    mFight->mUserCharaBusyFlags[2] = false;
    mFight->mFeverArmed = true;
    EXPECT_TRUE(refused("return 3"));
    mFight->mFeverArmed = false;
    mFight->mWaveEnding = true;
    EXPECT_TRUE(refused("return 4"));
    mFight->mWaveEnding = false;

    // 24 panels: 4.80 and refused; the 25th makes exactly 5.00 and the button lights up.
    mFight->updateEnergy(24);
    advance(3.0);
    EXPECT_EQ(labelText("Fight[0]/superTime"), "4.80");
    EXPECT_TRUE(refused("return 5"));
    mFight->updateEnergy(1);
    advance(0.5);
    EXPECT_EQ(mFight->energy, 5.0f);
    EXPECT_EQ(labelText("Fight[0]/superTime"), "5.00");
    EXPECT_EQ(find(button)->getColor(), engine::Color3B(255, 255, 255));

    sounds();
    ASSERT_TRUE(tap(button));
    frames(2);
    EXPECT_TRUE(mFight->mFeverArmed);
    EXPECT_FALSE(mFight->mFeverStarted) << "the time runs from the first tap";
    EXPECT_TRUE(mFight->_isUsingEnergy);
    EXPECT_FLOAT_EQ(mFight->mSuperTimeDuration, 5.0f);
    EXPECT_EQ(mFight->energy, 0.f);
    EXPECT_EQ(countOf(sounds(), "bgm_fever"), 1);
    EXPECT_TRUE(Common::getInstance()->mFeverFlag);
    EXPECT_NE(tryFind("Fight[0]/#117"), nullptr);
    EXPECT_NE(tryFind("Fight[0]/#118"), nullptr);
    for (const HexCell& cell : kColumnChain)
        EXPECT_TRUE(mFight->mWhiteSprites[0][cell.index()]->isVisible()) << "the group is outlined";
    EXPECT_FALSE(mFight->mWhiteSprites[1][HexCell(0, 3).index()]->isVisible());
    const float fever = find("Fight[0]/#118")->getPositionX();
    frames(1);
    EXPECT_FLOAT_EQ(find("Fight[0]/#118")->getPositionX(), fever + 64) << "the fever backgrounds scroll";
    advance(2.0);
    EXPECT_FLOAT_EQ(mFight->mSuperTimeElapsed, 0.f);

    // A tap on the group takes it whole and starts the countdown; the board stays open.
    const double tapped = getElapsed();
    tapCell(HexCell(0, 1));
    frames(1);
    EXPECT_TRUE(mFight->mFeverStarted);
    EXPECT_TRUE(mFight->mIsGroupTap);
    ASSERT_EQ(mFight->mMoveQueue.size(), 1u);
    EXPECT_EQ(mFight->mMoveQueue[0], (Fight::MoveRecord { 3, 3, 0, 0, 0, 0 }));
    EXPECT_EQ(mFight->_rengekiNum, 1);
    EXPECT_EQ(mFight->mMoveQueueIndex, 0) << "moves wait while super time runs";
    EXPECT_FALSE(coverShown());
    EXPECT_FALSE(mFight->mAutoFightDoing);
    EXPECT_FALSE(mFight->mIsTouching) << "the next tap is taken at once";
    shot("super-time");

    advance(1.0);
    const float left = Common::getInstance()->stof(labelText("Fight[0]/superTime"));
    EXPECT_NEAR(left, 5.0 - (getElapsed() - tapped), 1.5 * kFrame);
    sounds();
    ASSERT_GE(timeUntil([&] { return !mFight->_isUsingEnergy; }, 6), 0);
    EXPECT_NEAR(getElapsed() - tapped, 5.0, 2.5 * kFrame);
    EXPECT_FALSE(mFight->mFeverArmed);
    EXPECT_FALSE(mFight->mFeverStarted);
    EXPECT_FALSE(Common::getInstance()->mFeverFlag);
    EXPECT_EQ(labelText("Fight[0]/superTime"), "0.00");
    EXPECT_EQ(countOf(sounds(), "bgm_stage_1"), 1) << "the stage music comes back";

    // The waiting move attacks now, and as a super-time move it makes no energy.
    ASSERT_GE(timeUntil([&] { return mFight->mMoveQueueIndex == 1; }, 0.1), 0);
    EXPECT_TRUE(mFight->mUserCharaBusyFlags.at(0));
    EXPECT_EQ(mFight->_rengekiNum, 0);
    advance(2.0);
    EXPECT_EQ(mFight->energy, 0.f);
}

TEST_F(FightScenario, BlastThatMeetsNoColourPanelStillGivesTheTurnBack)
{
    // A blast in the corner whose two neighbours are specials: it erases only itself.
    layBoard({ { HexCell(0, 0).index(), 9 }, { HexCell(0, 1).index(), 6 }, { HexCell(1, 0).index(), 7 } });
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    frames(1);
    clearLog();
    tapCell(HexCell(0, 0));
    frames(1);
    EXPECT_TRUE(logContains("hideIcon : 5"));
    ASSERT_EQ(mFight->mMoveQueue.size(), 1u);
    EXPECT_EQ(mFight->mMoveQueue[0], (Fight::MoveRecord { 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(mFight->panelKind(0, 0), 6) << "the special above stays and falls";
    EXPECT_EQ(mFight->panelKind(1, 0), 7);
    EXPECT_TRUE(coverShown());
    // Nobody attacks and nothing charges: the turn passes and the board opens again.
    const double back = timeUntil([&] { return !coverShown(); }, 2);
    EXPECT_NEAR(back, 0.6, 3.5 * kFrame);
    EXPECT_FALSE(mFight->mAutoFightDoing);
    EXPECT_EQ(mFight->currentTurnType, 0);
}

TEST_F(FightScenario, AutoPlayWaitsWithoutAMoveAndFiresTheFirstSpecial)
{
    layBoard({}, {}, 1); // the arena's music takes the first draw
    // A budget to play with: one spent at the start ends the battle at once.
    Common::getInstance()->mAutoBattleSeconds = 30;
    ASSERT_TRUE(open(Fight::MODE_ARENA_AUTO));
    // The opening refill rescued the dead board; take the rescue back: no chain, no special.
    ASSERT_EQ(mFight->panelKind(3, 2), 12);
    mFight->mPanels[HexCell(3, 2).index()]["ICON_ID"] = engine::Value(static_cast<float>(checkered(HexCell(3, 2))));
    ASSERT_FALSE(mFight->hasSpecial());
    readyWave();
    frames(3);
    EXPECT_TRUE(mFight->mMoveQueue.empty());
    EXPECT_FALSE(mFight->mAutoFightDoing) << "no move was made, so nothing waits for one";

    // A special at the origin is a special, not "none".
    mFight->mPanels[HexCell(0, 0).index()]["ICON_ID"] = engine::Value(8.0f);
    frames(1);
    ASSERT_EQ(mFight->mMoveQueue.size(), 1u);
    // Its neighbours (0, 1) and (1, 0): water and wood.
    EXPECT_EQ(mFight->mMoveQueue[0], (Fight::MoveRecord { 2, 0, 1, 1, 0, 0 }));
    EXPECT_TRUE(mFight->mAutoFightDoing);
}

TEST_F(FightScenario, TouchTakenAwayMidTraceEndsLikeAShortRelease)
{
    layBoard(chainOf(1));
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    frames(1);
    const HexCell a = kColumnChain[0], b = kColumnChain[1];
    engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 3, engine::Vec2(a.touchX(), a.touchY()));
    frames(1);
    engine::EventDispatcher::queueTouch(engine::Touch::Phase::MOVED, 3, engine::Vec2(b.touchX(), b.touchY()));
    frames(1);
    ASSERT_EQ(mFight->mTraceCells.size(), 2u);
    // What a fade or the app going to the background does to an open touch.
    engine::Director::getInstance()->getEventDispatcher()->discardQueuedTouches();
    frames(1);
    EXPECT_TRUE(mFight->mIsTouchDone);
    EXPECT_TRUE(mFight->mMoveQueue.empty());
    EXPECT_EQ(mFight->panelKind(0, 0), 1);
    advance(0.25);
    EXPECT_FALSE(mFight->mIsTouching);
    EXPECT_FALSE(coverShown());
    trace(kColumnChain);
    EXPECT_EQ(mFight->mMoveQueue.size(), 1u) << "the next touch is taken";
}

TEST_F(FightScenario, TraceDroppedForABusyMemberLetsTheNextTouchIn)
{
    layBoard(chainOf(1));
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    frames(1);
    const HexCell a = kColumnChain[0], b = kColumnChain[1];
    engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 4, engine::Vec2(a.touchX(), a.touchY()));
    frames(1);
    ASSERT_TRUE(mFight->mIsTouching);
    mFight->mUserCharaBusyFlags[3] = true;
    engine::EventDispatcher::queueTouch(engine::Touch::Phase::MOVED, 4, engine::Vec2(b.touchX(), b.touchY()));
    frames(1);
    EXPECT_TRUE(mFight->mTraceCells.empty());
    EXPECT_FALSE(mFight->mIsTouching);
    engine::EventDispatcher::queueTouch(engine::Touch::Phase::ENDED, 4, engine::Vec2(b.touchX(), b.touchY()));
    frames(1);
    mFight->mUserCharaBusyFlags[3] = false;
    EXPECT_TRUE(mFight->mMoveQueue.empty());
    trace(kColumnChain);
    EXPECT_EQ(mFight->mMoveQueue.size(), 1u);
}

} // namespace

namespace {

// When super time ends the battle's own music comes back: the arena's, the boss wave's, or
// the stage's; a stage missing from its table still asks for its (empty) name, which the
// player logs as missing.
TEST_F(FightScenario, SuperTimeEndBringsBackTheBattlesMusic)
{
    auto* common = Common::getInstance();
    const struct {
        const char* name;
        int mode;
        bool boss;
        int stageID;
        std::string music; // empty: the arena's own number
        bool packaged;     // the sample holds the file
    } cases[] = {
        { "arena", Fight::MODE_ARENA, false, 1, "", true },
        { "boss wave", Fight::MODE_STAGE, true, 1, "bgm_boss_3", true },
        { "stage", Fight::MODE_STAGE, false, 1, "stage/bgm_stage_1", true },
        { "stage without its row", Fight::MODE_STAGE, false, 99, "stage/bgm_stage_", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        common->mArenaMode = c.mode == Fight::MODE_STAGE ? 0 : 2;
        common->mStageID = 1;
        layBoard({}, {}, c.mode == Fight::MODE_STAGE ? 0 : 1);
        ASSERT_TRUE(open(c.mode));
        readyWave();
        if (c.boss) {
            // What the boss wave's line-up leaves.
            mFight->mBossFlag = true;
            mFight->mBossBGMNo = 3;
        }
        mFight->updateEnergy(25);
        advance(3.0);
        ASSERT_TRUE(tap("Fight[0]/superTimeButton"));
        frames(1);
        ASSERT_TRUE(mFight->_isUsingEnergy);
        EXPECT_EQ(countOf(sounds(), "bgm_fever"), 1);
        common->mStageID = c.stageID;
        // The first tap on the board starts the count.
        mFight->startFever();
        ASSERT_GE(timeUntil([&] { return !mFight->_isUsingEnergy; }, 6), 0);
        const std::string music = c.music.empty() ? "bgm_boss_" + std::to_string(mFight->mArenaBGMNo) : c.music;
        EXPECT_EQ(UD::loadString("CurrentBGM"), music);
        if (c.packaged) {
            EXPECT_EQ(countOf(sounds(), music.substr(music.find('/') + 1)), 1) << music;
        }
        common->mStageID = 1;
    }
}

} // namespace
