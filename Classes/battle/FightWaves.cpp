/*
 * Closes a cleared wave and leads the party to the next one. runWaveEnd is tried on each update
 * until drops and busy members are done, then stops the update, clears the queued moves and
 * records the progress. A second later gotoNextLogic starts the run and brings the next enemies,
 * for a boss only after the alert has played. Two frame callbacks scroll the running and the fever
 * backgrounds.
 */
#include "battle/Fight.h"

#include "battle/FightWidgets.h"

#include "Common.h"
#include "Sound.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

using namespace engine;

// An early return means another try on the next frame, so the steps before mWaveEnding is set must
// bear being repeated. The first call already closes the board through mWaveActive.
void Fight::runWaveEnd()
{
    mWaveActive = false;
    // A finger may still be down. Clearing the flags makes its release do nothing and keeps the
    // next wave's board from staying shut.
    if (mIsTouching) {
        resetTouchInfo();
        mIsMoving = false;
        mIsGroupTap = false;
    }
    log("hideIcon : 2");
    hideIcon();
    if (mEggDropping)
        return;
    log("mUserCharaBusyFlags : 1");
    if (isAnyMemberBusy()) {
        log("mUserCharaBusyFlags : 2");
        return;
    }
    if (!mAllEnemiesKilled || mWaveEnding)
        return;
    // A party that fell after the last kill does not run on: its own kill step ends the
    // battle as a defeat.
    bool partyAlive = false;
    for (int slot = 0; slot < PARTY_PLACES; ++slot)
        partyAlive = partyAlive || checkAlive(true, slot);
    if (!partyAlive)
        return;
    // From here on the ending runs once: this flag and the unscheduled update keep the steps below
    // from being repeated.
    mWaveEnding = true;
    log("unscheduleUpdate : 1");
    unschedule(schedule_selector(Fight::update));
    mMoveQueue.clear();
    mMoveQueueIndex = 0;
    removeTouchPanel(false);
    mTraceCells.clear();
    resetWhiteSprite();
    mWaveCleared = false;
    if (mBossFlag) {
        // Only a line-up that came with nobody alive ends here: a boss or arena wave is won
        // by its last kill, which ends the battle as this does.
        mWaveActive = true;
        setVictoryOrDefeat(true, false);
        return;
    }
    log("setStageProgress : 1");
    setStageProgress();
    // The pause lets a second pass before the party starts to run.
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { gotoNextLogic(); }), nullptr));
}

// Outside stage mode there is no next wave to fetch. A boss goes through the alert, whose end
// callback makes the same setEnemyCharacters call as the last line here.
void Fight::gotoNextLogic()
{
    log("setUserCharaRunning : 1");
    setUserCharaRunning();
    log("setUserCharaRunning : 2");
    if (mBattleMode != MODE_STAGE)
        return;
    if (mBossFlag) {
        log("setBossAlert : 1");
        setBossAlert();
        return;
    }
    log("setEnemyCharacters : 1");
    setEnemyCharacters();
}

// Stage type 2 has its own table; all other types share the normal one.
std::string Fight::stageProgressTable() const
{
    return Common::getInstance()->mStageType == 2 ? "stage_special" : "stage_normal";
}

void Fight::setStageProgress()
{
    const std::string where = "id = " + std::to_string(Common::getInstance()->mStageID);
    // The database does the counting, and the boss button is updated only if the write succeeded.
    if (WXSqlite::getInstance()->updateData(stageProgressTable(), "progress = progress + 1", where))
        setBossButton();
}

void Fight::resetStageProgress()
{
    const std::string where = "id = " + std::to_string(Common::getInstance()->mStageID);
    WXSqlite::getInstance()->updateData(stageProgressTable(), "progress = 0", where);
}

// Shows the boss alert over a full-size layer that blocks input. Both go away in
// ssCallbackBossAlertEnd, so the enemies wait for the animation to finish.
void Fight::setBossAlert()
{
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* modal = Layer::create();
    modal->setContentSize(visible);
    addChild(modal, Z_OVERLAY, "bossAlertModal");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming each touch while swallowing is on keeps it from the listeners below this layer.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, modal);

    Sound::pauseBGM();
    Common::getInstance()->mFeverFlag = false;
    Sound::playSE("se_bossalert");

    ss::ResourceManager::getInstance()->addData("ss/boss_alert/boss_alert.ssbp", ss::ResourceManager::s_null);
    auto* alert = ss::Player::create();
    alert->setData("boss_alert");
    alert->play("Animation/anime_1", 1, 0);
    alert->setPosition(visible.width * 0.5f, visible.height * 0.8f);
    alert->setPlayEndCallback([this](ss::Player* player) { ssCallbackBossAlertEnd(player); });
    addChild(alert, 105, "bossAlert");
}

void Fight::ssCallbackBossAlertEnd(ss::Player* player)
{
    if (player)
        player->removeFromParent();
    // The blocking layer must go, or the board would take no touches in the boss wave.
    removeChildByName("bossAlertModal");
    setEnemyCharacters();
}

void Fight::setUserCharaRunning()
{
    log("in setUserCharaRunning");
    if (mBattleMode != MODE_STAGE)
        return;
    // The check keeps a second run from scheduling the scroll again.
    if (!isScheduled(schedule_selector(Fight::updateBG)))
        schedule(schedule_selector(Fight::updateBG));
    for (const auto& [slot, stats] : Common::getInstance()->mUserCharaStatuses) {
        log("charaOrder : %i", slot);
        if (auto* body = dynamic_cast<ss::Player*>(getChildByTag(slot)))
            body->play(FightWidgets::memberAnimation(slot, "run"), 0, 0);
    }
}

// The step sound follows elapsed time, but the scroll moves a fixed 32 per call. At a width of 640
// a picture goes from 640 to -640 in 40 calls and is then put back on the right.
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

// Scrolls the opposite way at twice the step and creates each picture when it is first needed. At
// a width of 640 the first leaves after ten calls and returns to -640, just as the second arrives
// at 0, so the screen stays covered. When the flag is off the pictures stay where they are.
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
