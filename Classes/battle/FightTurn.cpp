#include "battle/Fight.h"

#include "battle/BattleTableColumns.h"
#include "battle/FightWidgets.h"
#include "arena/Arena.h"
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

namespace {

// Each member's attack runs this long before the member is back in place.
constexpr float kAttackTime = 0.5f;

} // namespace

void Fight::update(float dt)
{
    if (!mPuzzleRunning || !mWaveActive || mUpdateBusy)
        return;
    mUpdateBusy = true;
    for (int slot = 1; slot <= 4; ++slot)
        decreaseSkillTime(slot, dt);

    if (mPuzzleAutoModeNext != mPuzzleAutoMode) {
        mPuzzleAutoMode = mPuzzleAutoModeNext;
        if (auto* button = getChildByTag<ui::Button*>(TAG_AUTO_BUTTON))
            button->setBright(!mPuzzleAutoMode);
    }

    if (currentTurnType == 0 && !_isUsingEnergy && !mIsBuildingAttack
        && mMoveQueueIndex < static_cast<int>(mMoveQueue.size())) {
        mIsBuildingAttack = true;
        const MoveRecord record = mMoveQueue[static_cast<std::size_t>(mMoveQueueIndex)];
        if (record[0] > 0) {
            std::map<int, int> counts;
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
        mSuperTimeElapsed += dt;
        const float left = std::max(0.f, mSuperTimeDuration - mSuperTimeElapsed);
        setSuperTimeDisplay(left);
        if (left <= 0.f)
            endSuperTime();
    }

    if (currentTurnType == 1 && !isAnyMemberBusy())
        runEnemyPhase();

    if (mPuzzleAutoMode && currentTurnType == 0 && !mAutoFightDoing && !mAutoFightIgnore && !isAnyMemberBusy())
        autoPlayMove();
    mUpdateBusy = false;
}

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

void Fight::playBattleMusic()
{
    if (mBattleMode != MODE_STAGE) {
        Sound::playBGM("bgm_boss_" + std::to_string(mArenaBGMNo));
        return;
    }
    if (mBossFlag && mBossBGMNo > 0) {
        Sound::playBGM("bgm_boss_" + std::to_string(mBossBGMNo));
        return;
    }
    auto* common = Common::getInstance();
    Common::Table master = common->getCSV(stageMasterTable());
    for (int row = 0; row < static_cast<int>(master.size()); ++row)
        if (common->cellInt(master, row, StageMaster::Id) == common->mStageID) {
            Sound::playBGM("stage/bgm_stage_" + Common::cell(master, row, StageMaster::Music));
            return;
        }
}

void Fight::runEnemyPhase()
{
    currentTurnType = 2;
    ++mTurnNumber;
    // No enemy acts until the line-ups come: the input comes back at once.
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] {
        currentTurnType = 0;
        showIcon();
    })));
    _rengekiNum = 0;
    if (mAutoFightDoing) {
        mAutoFightDoing = false;
        mAutoFightIgnore = true;
        runAction(Sequence::create(DelayTime::create(0.24f), CallFunc::create([this] { mAutoFightIgnore = false; })));
    }
}

void Fight::passTurnAfter(float delay, bool releaseAutoFight)
{
    const int turn = mTurnNumber;
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, turn, releaseAutoFight] {
        if (turn != mTurnNumber || currentTurnType == 2)
            return;
        if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") == 2) {
            Common::getInstance()->updateTutorialIDType4(2);
            showTutorial(4, 2);
        }
        currentTurnType = 1;
        if (releaseAutoFight && mAutoFightDoing) {
            mAutoFightDoing = false;
            mAutoFightIgnore = true;
            runAction(Sequence::create(DelayTime::create(1.76f), CallFunc::create([this] { mAutoFightIgnore = false; })));
        }
    })));
}

void Fight::autoPlayMove()
{
    const std::vector<HexCell> chain = checkChain();
    const bool special = hasSpecial();
    // Nothing to take: try again next frame.
    if (chain.size() < 3 && !special)
        return;
    mAutoFightIgnore = true;
    mAutoFightDoing = true;
    removeTouchPanel(false);
    mTraceCells.clear();
    currentAttackerNum = 0;
    mIsTouching = false;
    if (chain.size() >= 3) {
        mIsTouching = true;
        playTouchAnimation(panelKind(chain.front().col, chain.front().row));
        touchPanel(chain.front().col, chain.front().row, false);
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const TraceCell& last = mTraceCells.back();
            setTouchPanel(chain[i].col, chain[i].row, HexCell::direction(HexCell(last.x, last.y), chain[i]), false);
        }
        if (mIsTouching && !mIsTouchDone) {
            mIsTouchDone = true;
            removeTouchPanel(false);
            if (mTraceCells.size() >= 3)
                deletePanel(false);
            resetPanel(static_cast<int>(mTraceCells.size()));
        }
        return;
    }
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

void Fight::useSkill(bool isParty, int index, int)
{
    if (!isParty)
        return;
    auto* body = dynamic_cast<ss::Player*>(getChildByTag(index));
    if (!body) {
        mUserCharaBusyFlags[index] = false;
        return;
    }
    body->play(FightWidgets::memberAnimation(index, "attack"), 1, 0);
    runAction(Sequence::create(DelayTime::create(kAttackTime),
                               CallFunc::create([this, body, index] { ssCallbackAttackEnd(body, 0); })));
}

void Fight::ssCallbackSetTouchedWinEnd(ss::Player* body)
{
    body->play(FightWidgets::memberAnimation(body->getTag(), "stay"), 0, 0);
    body->setStep(1.0f);
}

void Fight::checkTutorial(bool removeOnly)
{
    if (removeOnly)
        removeChildByTag(TAG_TUTORIAL);
}

void Fight::resetStageProgress()
{
    auto* common = Common::getInstance();
    const char* table = common->mStageType == 2 ? "stage_special" : "stage_normal";
    WXSqlite::getInstance()->updateData(table, "progress = 0", "id = " + std::to_string(common->mStageID));
}

void Fight::setUserCharaRunning()
{
    if (mBattleMode != MODE_STAGE)
        return;
    if (!isScheduled(schedule_selector(Fight::updateBG)))
        schedule(schedule_selector(Fight::updateBG));
    for (const auto& [slot, stats] : Common::getInstance()->mUserCharaStatuses)
        if (auto* body = dynamic_cast<ss::Player*>(getChildByTag(slot)))
            body->play(FightWidgets::memberAnimation(slot, "run"), 0, 0);
}

void Fight::updateBG(float dt)
{
    mRunSoundTimer += dt;
    if (static_cast<double>(mRunSoundTimer) >= 0.2) {
        mRunSoundTimer = 0;
        Sound::playSE("se_run");
    }
    const float width = Director::getInstance()->getVisibleSize().width;
    for (int tag : { TAG_BG_LEFT, TAG_BG_RIGHT }) {
        if (Node* bg = getChildByTag(tag)) {
            bg->setPositionX(bg->getPositionX() - 32);
            if (bg->getPositionX() <= -width)
                bg->setPositionX(width);
        }
    }
}

void Fight::updateFever(float)
{
    if (!Common::getInstance()->mFeverFlag)
        return;
    const float width = Director::getInstance()->getVisibleSize().width;
    const struct {
        int tag;
        float x;
    } backgrounds[] = { { TAG_FEVER_BG_LEFT, 0 }, { TAG_FEVER_BG_RIGHT, -width } };
    for (const auto& fever : backgrounds) {
        Node* bg = getChildByTag(fever.tag);
        if (!bg) {
            bg = Sprite::create("bg_fever.png");
            bg->setAnchorPoint(Vec2(0, 0));
            bg->setPosition(fever.x, 0);
            addChild(bg, 0, fever.tag);
        }
        bg->setPositionX(bg->getPositionX() + 64);
        if (bg->getPositionX() >= width)
            bg->setPositionX(-width);
    }
}

void Fight::setFooter()
{
}
