/*
 * Drives the battle's turns from the frame update. In turn type 0 queued moves become attacks,
 * passTurnAfter switches to type 1, and runEnemyPhase marks its own run with type 2 while enemies
 * count down and act. Erased panels reach the attack only through mMoveQueue, at most one record
 * per frame. Auto play fills the same trace list as a finger and erases through the same methods.
 * Once a wave is cleared, the update leads to runWaveEnd instead.
 */
#include "battle/Fight.h"

#include "arena/Arena.h"
#include "battle/BattleTableColumns.h"
#include "battle/EnemyDraw.h"
#include "battle/FightWidgets.h"
#include "home/Main.h"

#include "Common.h"
#include "Sound.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "sskit/Player.h"

using namespace engine;

void Fight::update(float dt)
{
    // Guards against a step below leading back into update while it is still running.
    if (mUpdateBusy)
        return;
    mUpdateBusy = true;
    // A cleared wave takes precedence, so no attack, super-time tick or enemy step runs on it.
    if (mWaveCleared && mPuzzleRunning)
        runWaveEnd();
    else
        runTurnSteps(dt);
    mUpdateBusy = false;
}

void Fight::runTurnSteps(float dt)
{
    // A requested change of auto play takes effect at the start of a frame, never between two
    // steps. It stands before the gate, so the button also changes while no wave is active.
    if (mPuzzleAutoModeNext != mPuzzleAutoMode) {
        mPuzzleAutoMode = mPuzzleAutoModeNext;
        if (auto* button = getChildByTag<ui::Button*>(TAG_AUTO_BUTTON))
            button->setBright(!mPuzzleAutoMode);
    }
    if (!mPuzzleRunning || !mWaveActive)
        return;

    // Records stay in the queue and only the index moves on, until the end of the wave clears
    // both. During energy use they wait here and are worked off afterwards.
    if (currentTurnType == 0 && !_isUsingEnergy && !mIsBuildingAttack
        && mMoveQueueIndex < static_cast<int>(mMoveQueue.size())) {
        mIsBuildingAttack = true;
        const MoveRecord record = mMoveQueue[static_cast<std::size_t>(mMoveQueueIndex)];
        if (record[0] > 0) {
            std::map<int, int> counts;
            // Slot 0 of the record is the total and is passed on as 0: a record of 3, 0, 3, 0, 0,
            // 0 becomes three of colour 2 and nothing else.
            for (int colour = 0; colour <= Board::LAST_COLOUR; ++colour)
                counts[colour] = colour == 0 ? 0 : record[static_cast<std::size_t>(colour)];
            mAttackCounts = counts;
            attack(counts, mMoveQueueIndex);
        } else {
            // A blast that met no colour panel: nobody attacks and nothing charges. It still
            // counts as its super-time tap, and with nothing else to finish the move it ends
            // the player's turn as a move without attack does; else the board stayed shut.
            if (_rengekiNum > 0)
                --_rengekiNum;
            if (_rengekiNum <= 0 && !isAnyMemberBusy())
                passTurnAfter(0.3f, false);
        }
        ++mMoveQueueIndex;
        mIsBuildingAttack = false;
    }

    if (mFeverStarted) {
        // The clock stands still while the puzzle or wave is inactive, because of the gate above.
        // The remaining time is clamped to zero, so an overshooting frame still shows 0 before the
        // end.
        mSuperTimeElapsed += dt;
        const float left = std::max(0.f, mSuperTimeDuration - mSuperTimeElapsed);
        setSuperTimeDisplay(left);
        if (left <= 0.f)
            endSuperTime();
    }

    // Waits until no member is busy. It starts once per turn, since runEnemyPhase sets the type to
    // 2 at once.
    if (currentTurnType == 1 && !mWaveCleared && !isAnyMemberBusy())
        runEnemyPhase();

    // A touch that has just ended keeps its state until its reset 0.2 s later; a move traced
    // before that would never be erased and auto play would wait for it forever.
    if (mPuzzleAutoMode && currentTurnType == 0 && !mAutoFightDoing && !mAutoFightIgnore && !isAnyMemberBusy()
        && !mIsTouching && !mIsTouchDone) {
        // Both flags are set before a move is chosen, so the next frame cannot start a second one.
        mAutoFightIgnore = true;
        mAutoFightDoing = true;
        if (!tryAutoPlaySkill())
            autoPlayMove();
    }
}

// The fever flags go first; a delayed outline refresh that fires later then hides the outlines
// instead of showing them.
void Fight::endSuperTime()
{
    mFeverStarted = false;
    mFeverArmed = false;
    updateEnergy(0);
    setSuperTimeDisplay(0);
    mSuperTimeElapsed = 0;
    hideFeverView();
    updateFeverBar(0, false);
    resetWhiteSprite();
    resetEnergyFlag();
    playBattleMusic();
}

// Battles outside stage mode go by the arena number, a stage's boss by the boss number, and other
// waves by the first table row with the current stage id.
void Fight::playBattleMusic()
{
    if (mBattleMode != MODE_STAGE) {
        Sound::playBGM("bgm_boss_" + std::to_string(mArenaBGMNo));
        return;
    }
    if (mBossFlag) {
        Sound::playBGM("bgm_boss_" + std::to_string(mBossBGMNo));
        return;
    }
    // A stage missing from its table still hands a name to the player, which logs it; the
    // music never just stops.
    auto* common = Common::getInstance();
    Common::Table master = common->getCSV(stageMasterTable());
    std::string music;
    for (int row = 0; row < static_cast<int>(master.size()); ++row)
        if (common->cellInt(master, row, StageMaster::Id) == common->mStageID) {
            music = Common::cell(master, row, StageMaster::Music);
            break;
        }
    Sound::playBGM("stage/bgm_stage_" + music);
}

// Each living enemy with a turn gauge counts up by one and acts when it reaches its turns. With 3
// turns the display shows 2, then 1, and in the third phase the enemy acts and the display returns
// to 3.
void Fight::runEnemyPhase()
{
    currentTurnType = 2;
    // Every end-of-move step made before this point belongs to the turn that just ended.
    ++mTurnNumber;
    int acted = 0;
    int skillUsers = 0;
    for (int i = 0; i < ENEMY_PLACES; ++i) {
        Node* gauge = getChildByTag(TAG_ENEMY_TURN + i);
        if (!gauge || !gauge->getChildByName("timerMP") || !checkAlive(false, i))
            continue;
        const float speed = mEnemyCharaSpeeds[i]["currentSpeed"];
        const int turns = EnemyDraw::turnCount(speed, mEnemyCharaSkillBDRates[i][5]);
        log("currentSpeed : %0.2f", static_cast<double>(speed));
        log("currentSpeedInt : %i", turns);
        int& count = mEnemyCharaTurn[i];
        ++count;
        Label* countdown = nullptr;
        if (Node* bar = getChildByTag(TAG_ENEMY_HP + i))
            countdown = bar->getChildByName<Label*>("enemyTurn");
        if (countdown)
            countdown->setString(std::to_string(turns - count));
        log("mEnemyCharaTurn[i] = %i", count);
        // The turns are worked out anew from the current speed and may have fallen below the
        // count, so this is not a test for equality.
        if (count < turns)
            continue;
        // The first enemy to act stops the frame update, so no turn step runs in between while
        // enemies act.
        if (acted == 0)
            unschedule(schedule_selector(Fight::update));
        ++acted;
        count = 0;
        if (countdown)
            countdown->setString(std::to_string(turns));
        // Asked before the ticks: a status that runs out now still costs this turn.
        const bool movable = checkMovable(1, i);
        for (int status = 1; status <= 10; ++status)
            if (mEnemyCharaSkillStatus[i][status] >= 1)
                operateStatusSkill(1, i, status);
        reduceSkillBDTurns(1, i);
        // Asked again because the status ticks just above may have killed the enemy.
        if (checkAlive(false, i) && movable) {
            ++skillUsers;
            autoUseSkill(false, i);
        }
    }
    // The enemies' own hand-backs give the turn back.
    if (acted > 0 && skillUsers > 0)
        return;
    if (!mWaveActive)
        return;
    // Reached when nobody came up or those who did could not act. In the second case update was
    // unscheduled above, and without this line the battle would stand still.
    schedule(schedule_selector(Fight::update));
    giveInputBack(0.3f);
    _rengekiNum = 0;
    holdAutoFight(0.24f);
}

void Fight::passTurnAfter(float delay, bool releaseAutoFight)
{
    // The turn number is captured so that a late callback does nothing. If it was set in turn 4
    // and the enemy phase has raised the number to 5, it must not start another enemy phase.
    const int turn = mTurnNumber;
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, turn] {
        if (turn != mTurnNumber || currentTurnType == 2)
            return;
        if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") == 2) {
            Common::getInstance()->updateTutorialIDType4(2);
            showTutorial(4, 2);
        }
        currentTurnType = 1;
    }),
        nullptr));
    if (releaseAutoFight)
        holdAutoFight(1.76f);
}

// Plays one move like a finger would: a chain if there is one, else a special panel. Giving up
// clears both auto flags, or the search would not start again.
void Fight::autoPlayMove()
{
    const std::vector<HexCell> chain = checkChain();
    // Nothing to take: auto play tries again next frame.
    if (chain.size() < 3 && !hasSpecial()) {
        mAutoFightIgnore = false;
        mAutoFightDoing = false;
        return;
    }
    removeTouchPanel(false);
    mTraceCells.clear();
    currentAttackerNum = 0;
    mIsTouching = false;
    if (chain.size() >= 3) {
        mIsTouching = true;
        playTouchAnimation(panelKind(chain.front().col, chain.front().row));
        touchPanel(chain.front().col, chain.front().row, false);
        // The first cell went in through touchPanel; each further one needs its direction from the
        // last traced cell so that its line is drawn.
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const TraceCell& last = mTraceCells.back();
            setTouchPanel(chain[i].col, chain[i].row, HexCell::direction(HexCell(last.x, last.y), chain[i]), false);
        }
        if (mIsTouching && !mIsTouchDone) {
            mIsTouchDone = true;
            removeTouchPanel(false);
            // The trace is counted again because setTouchPanel can refuse a cell.
            if (mTraceCells.size() >= 3)
                deletePanel(false);
            resetPanel(static_cast<int>(mTraceCells.size()));
        }
        return;
    }
    // The vector holds a column and a row, not a screen position.
    const Vec2 at = checkSpecial();
    mIsGroupTap = false;
    touchPanel(static_cast<int>(at.x), static_cast<int>(at.y), false);
    removeTouchPanel(true);
    deletePanel(false);
    if (_isUsingEnergy)
        ++_rengekiNum;
    resetPanel(0);
    mGroupCells.clear();
    resetWhiteSprite();
    showWhiteSpriteAll(0.5f);
    resetPanel(0);
}

// The body's tag is its party slot, which leads to the right animation. The speed goes back to 1
// after the doubled win animation.
void Fight::ssCallbackSetTouchedWinEnd(ss::Player* body)
{
    body->play(FightWidgets::memberAnimation(body->getTag(), "stay"), 0, 0);
    body->setStep(1.0f);
}

void Fight::checkTutorial(bool removeOnly)
{
    BattleGuide::check(*this, removeOnly);
}

void Fight::setFooter()
{
}
