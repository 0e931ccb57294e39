/*
 * Ends a battle once and leads to the next scene. setVictoryOrDefeat moves mEnding from None
 * through Waiting to Shown, holding in Waiting while an item drops, and then calls showVictory or
 * showDefeat. A victory saves its result and leaves through the reward box callbacks or directly;
 * a defeat leaves after its box or banner, or offers to continue a stage. mRewardBoxStep carries
 * the state of the reward box between the calls.
 */
#include "battle/Fight.h"

#include "battle/CommentBox.h"
#include "battle/FightWidgets.h"
#include "arena/Arena.h"
#include "home/Main.h"

#include "Animations.h"
#include "Common.h"
#include "Sound.h"
#include "UD.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"

using namespace engine;

namespace {

void fadeTo(Scene* next)
{
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
}

} // namespace

void Fight::stopBattleTimers()
{
    unschedule(schedule_selector(Fight::update));
    unschedule(schedule_selector(Fight::updateSkillBDIcon));
    if (mBattleMode == MODE_ARENA_AUTO)
        unschedule(schedule_selector(Fight::updateArenaAutoBattle));
}

// The first accepted call fixes the result. If a victory is waiting for an item and the party then
// falls, the later call for a defeat changes nothing.
void Fight::setVictoryOrDefeat(bool victory, bool escaped)
{
    if (mEnding == Ending::Shown) {
        // A kill step that comes after the ending leaves the battle as the ending left it.
        mWaveActive = false;
        return;
    }
    if (mEnding == Ending::None) {
        // A call while the battle is not live ends nothing, so it stops nothing either.
        if (!mWaveActive || !mPuzzleRunning)
            return;
        mEnding = Ending::Waiting;
        mEndingVictory = victory;
        mEndingEscaped = escaped;
    }
    // Repeated on each retry, so a timer started again during the wait is stopped too.
    stopBattleTimers();
    if (mItemDropping) {
        // The first ending asked for is the one carried out once the box has opened.
        if (!mEndingRetryPending) {
            mEndingRetryPending = true;
            runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                mEndingRetryPending = false;
                setVictoryOrDefeat(mEndingVictory, mEndingEscaped);
            })));
        }
        return;
    }
    // Set before anything is shown, so a call made from here on takes the early exit at the top.
    mEnding = Ending::Shown;
    log("setVictoryOrDefeat : %d %d", mEndingVictory ? 1 : 0, mEndingEscaped ? 1 : 0);
    mWaveActive = false;
    mPuzzleRunning = false;
    hideIcon();
    // The hint lies above the board's cover; it would go on pulsing under the ending's banner.
    removeHint();
    if (mEndingVictory)
        showVictory();
    else
        showDefeat(mEndingEscaped);
}

void Fight::showEndingBox(const std::string& text)
{
    CommentBox::showLasting(this, text, CommentBox::FIGHT_HEIGHT);
}

void Fight::showVictory()
{
    auto* common = Common::getInstance();
    Sound::playSE("se_vs_win");
    showEndingBox(common->getText(33));
    // Fallen members keep their hidden figure; only the living play the win animation.
    for (int slot = 0; slot < PARTY_PLACES; ++slot)
        if (auto* body = dynamic_cast<ss::Player*>(getChildByTag(slot)); body && checkAlive(true, slot))
            body->play(FightWidgets::memberAnimation(slot, "win"), 0, 0);

    // Stays true in the arena; in a stage the answer comes from setNextStage, which also has to
    // run before the reward is decided.
    bool nothingNew = true;
    if (mBattleMode == MODE_STAGE) {
        CommentBox::showStageClear(this);
        nothingNew = setNextStage();
        if (UD::loadInt("TutorialIDType8") == 1) {
            common->updateTutorialIDType8(1);
            showTutorial(8, 1);
        }
    } else if (common->mArenaMode == 3) {
        setPVPResult(true);
    } else {
        setNextRound();
    }
    DropBox::rewardOrLeave(this, nothingNew, mRewardBoxStep);
}

void Fight::ssCallbackStageClearDropBoxDropEnd(ss::Player* player)
{
    DropBox::openRewardFor(this, player, mRewardBoxStep);
}

// The scene changes only when closeReward reports true for this player and step.
void Fight::ssCallbackStageClearDropBoxOpenEnd(ss::Player* player)
{
    if (DropBox::closeReward(player, mRewardBoxStep))
        replaceSceneOnVictory();
}

// May be reached more than once, but the flag lets only the first call book a scene change.
void Fight::replaceSceneOnVictory()
{
    if (mSceneChangeBooked)
        return;
    mSceneChangeBooked = true;
    // The callback needs just the mode, so it copies that and does not touch this object.
    const int mode = mBattleMode;
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([mode] {
        if (mode == MODE_STAGE)
            fadeTo(Main::createScene());
        else if (mode == MODE_ARENA)
            fadeTo(Arena::createScene());
        else
            fadeTo(Fight::createScene(MODE_ARENA_AUTO));
    })));
}

// Outside a stage the result, or the HP the enemies have left, is saved before any scene change is
// booked.
void Fight::showDefeat(bool escaped)
{
    auto* common = Common::getInstance();
    if (mBattleMode == MODE_ARENA_AUTO)
        common->stopFever();
    Sound::playSE("se_vs_lose");
    if (mBattleMode != MODE_STAGE) {
        if (common->mArenaMode == 3)
            setPVPResult(false);
        else
            saveEnemyCharacterHPs();
    }
    const int mode = mBattleMode;
    // An escape shows a text for 2 s and skips the pause of the music, the banner and the offer to
    // continue.
    if (escaped) {
        showEndingBox(common->getText(105));
        runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([mode] {
            fadeTo(mode == MODE_STAGE ? Main::createScene() : Arena::createScene());
        })));
        return;
    }
    Sound::pauseBGM();
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* banner = Sprite::create("puzzle/txt_lose.png");
    banner->setPosition(visible.width * 0.5f, visible.height * 0.85f);
    banner->setOpacity(0);
    addChild(banner, 104, TAG_LOSE_BANNER);
    // The banner waits 0.5 s, fades in while sinking by 75 within 1 s, and rests another 0.5 s, so
    // the next step comes after 2 s.
    banner->runAction(Sequence::create(
        DelayTime::create(0.5f),
        Spawn::create(FadeIn::create(1.0f), MoveBy::create(1.0f, Vec2(0, -75)), nullptr), DelayTime::create(0.5f),
        CallFunc::create([this, mode] {
            if (mode == MODE_STAGE)
                setContinueConfirmationPopup();
            else
                fadeTo(Arena::createScene());
        }),
        nullptr));
}
