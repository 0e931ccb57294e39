#include "battle/Battle.h"

#include "arena/Arena.h"
#include "battle/BattleGuide.h"
#include "battle/BattleResults.h"
#include "battle/CommentBox.h"
#include "battle/FightWidgets.h"
#include "home/Main.h"
#include "home/Stage.h"
#include "home/WebViewADLayer.h"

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

bool isPVP()
{
    return Common::getInstance()->mArenaMode == 3;
}

} // namespace

void Battle::setVictoryOrDefeat(bool victory, bool escaped)
{
    // The icon cycle runs on until the scene goes.
    unschedule(schedule_selector(Battle::update));
    if (mBattleMode == MODE_ARENA_AUTO)
        unschedule(schedule_selector(Battle::updateArenaAutoBattle));
    if (mItemDropDoing) {
        if (!mEndingRetryPending) {
            mEndingRetryPending = true;
            mEndingVictory = victory;
            mEndingEscaped = escaped;
            runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                mEndingRetryPending = false;
                setVictoryOrDefeat(mEndingVictory, mEndingEscaped);
            }),
                nullptr));
        }
        return;
    }
    // Once the ending has begun, later calls (another wiped-out side, the budget) book nothing.
    if (!mIconShowFlag)
        return;
    mIconShowFlag = false;
    if (victory)
        showVictory();
    else
        showDefeat(escaped);
}

void Battle::showVictory()
{
    Sound::playSE("se_vs_win");
    CommentBox::showLasting(this, Common::getInstance()->getText(33), CommentBox::BATTLE_HEIGHT);
    for (int slot = 0; slot < PLACES; ++slot)
        if (auto* body = dynamic_cast<ss::Player*>(getChildByTag(slot)); body && checkAlive(true, slot))
            body->play(FightWidgets::memberAnimation(slot, "win"), 0, 0);

    bool nothingNew = true;
    if (mBattleMode == MODE_STAGE) {
        CommentBox::showStageClear(this);
        nothingNew = setNextStage();
    } else if (isPVP()) {
        // This scene keeps no PVP record: the points booked when the battle began stand.
        log("Battle: a PVP victory books no round and no HP rows");
    } else {
        setNextRound();
    }
    DropBox::rewardOrLeave(this, nothingNew, mRewardBoxStep);
}

void Battle::ssCallbackStageClearDropBoxDropEnd(ss::Player* player)
{
    DropBox::openRewardFor(this, player, mRewardBoxStep);
}

void Battle::ssCallbackStageClearDropBoxOpenEnd(ss::Player* player)
{
    if (DropBox::closeReward(player, mRewardBoxStep))
        replaceSceneOnVictory();
}

bool Battle::setNextStage()
{
    return BattleResults::setNextStage();
}

void Battle::setNextRound()
{
    BattleResults::setNextRound();
}

void Battle::saveEnemyCharacterHPs()
{
    BattleResults::saveEnemyCharacterHPs(mEnemyCharaBattleStatuses);
}

void Battle::replaceSceneOnVictory()
{
    if (mSceneChangeBooked)
        return;
    mSceneChangeBooked = true;
    if (mBattleMode == MODE_STAGE) {
        checkTutorial(false);
        if (UD::loadInt("TutorialID") == 11) {
            // The home screen follows once the player has closed the tutorial's popup.
            schedule(schedule_selector(Battle::checkTutorialPopupClosed), 0.5f);
            return;
        }
    }
    const int mode = mBattleMode;
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([mode] {
        if (mode == MODE_STAGE)
            fadeTo(Stage::createScene());
        else if (mode == MODE_ARENA)
            fadeTo(Arena::createScene());
        else
            fadeTo(Battle::createScene(MODE_ARENA_AUTO));
    }),
        nullptr));
}

void Battle::checkTutorialPopupClosed(float)
{
    Node* guide = getChildByTag(BattleGuide::TAG);
    if (guide && guide->getChildByName("tutorialPopup"))
        return;
    // Without its overlay nobody could ever close the popup: that counts as closed.
    if (!guide)
        log("Battle: the tutorial hand-over has no guide to wait for; home follows");
    unschedule(schedule_selector(Battle::checkTutorialPopupClosed));
    Common::getInstance()->updateTutorialID(11);
    fadeTo(Main::createScene());
}

void Battle::showDefeat(bool escaped)
{
    auto* common = Common::getInstance();
    if (mBattleMode == MODE_ARENA_AUTO)
        common->stopFever();
    Sound::playSE("se_vs_lose");
    CommentBox::showLasting(this, common->getText(30), CommentBox::BATTLE_HEIGHT, TAG_DEFEAT_BOX);
    if (mBattleMode == MODE_STAGE) {
        if (!escaped) {
            setContinuePopup();
            return;
        }
        runAction(
            Sequence::create(DelayTime::create(2.0f), CallFunc::create([] { fadeTo(Stage::createScene()); }), nullptr));
        return;
    }
    if (isPVP())
        log("Battle: a PVP defeat books no round and no HP rows");
    else
        saveEnemyCharacterHPs();
    runAction(
        Sequence::create(DelayTime::create(2.0f), CallFunc::create([] { fadeTo(Arena::createScene()); }), nullptr));
}

void Battle::setFooter()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    if (auto* ad = WebViewADLayer::create(Vec2(visible.width * 0.5f, 0)))
        addChild(ad, 108, TAG_AD);
}

void Battle::checkTutorial(bool removeOnly)
{
    BattleGuide::check(*this, removeOnly);
}
