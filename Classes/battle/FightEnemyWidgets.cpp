/*
 * Brings a wave's enemies onto the field and hands over to the turn loop. scheduleLineUp books
 * timed steps that depend on the kind of line-up, such as a title card or the wave box, and a
 * slideEnemyIn for every enemy, whose action ends in onEnemyArrived. That completes the HP bar,
 * stops the party's run and, through startWaveTurn and resumeTurn, schedules the battle update.
 * mLineUpNumber ties delayed steps to the line-up that booked them. onEnemyTouched stands apart
 * and keeps the chosen target and its marker.
 */
#include "battle/Fight.h"

#include "battle/BattleTableColumns.h"
#include "battle/EnemyDraw.h"
#include "battle/FightWidgets.h"

#include "Animations.h"
#include "Common.h"
#include "Sound.h"
#include "UD.h"
#include "WXSqlite.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "sskit/Player.h"

#include <cstdio>
#include <functional>

using namespace engine;

namespace {

// closeStageCard finds the nodes that showStageCard built by these names, so both must use the
// same ones.
const char* const kCardLayer = "stageNameModal";
const char* const kCardHeader = "modalHeader";
const char* const kCardText = "stageNameText";

} // namespace

// Work due once per line-up, such as closing the card, is tied to the enemy whose index equals
// first. That index must therefore be a key of mEnemyCharaStatuses, or the card stays up and goes
// on swallowing touches.
void Fight::scheduleLineUp(LineUp kind, int first)
{
    auto* common = Common::getInstance();
    // Copied by value, so a step can compare the number it was booked under with the member's
    // value at the moment it fires.
    const int number = mLineUpNumber;
    // Steps of a line-up that a newer one has replaced do nothing.
    auto later = [this, number](float delay, const std::function<void()>& step) {
        runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, number, step] {
            if (number == mLineUpNumber)
                step();
        })));
    };
    if (kind == LineUp::Boss) {
        showWaveBox();
        for (const auto& [index, stats] : mEnemyCharaStatuses) {
            const int i = index;
            later(0.5f, [this, i] { slideEnemyIn(i, 0, LineUp::Boss); });
        }
        return;
    }

    float d1 = 1.0f;
    float d2 = 0.5f;
    if (kind == LineUp::Arena) {
        // With a card the title appears at 1.25 s, starts to fade at 2.0 s and is gone at 2.6 s,
        // before the enemies move at 3.5 s. Without one they move at 0.5 s.
        if (mStageNameCardFlag) {
            d1 = 2.0f;
            d2 = 3.5f;
            const std::string title = common->formatText(35, { common->getCurrentArenaRound() });
            later(1.25f, [this, title] { showStageCard(title); });
        }
        for (const auto& [index, stats] : mEnemyCharaStatuses) {
            const int i = index;
            later(d1, [this, i, first] {
                // The flag is read when the step fires, not when it is booked. A line-up without a
                // card leaves here for every enemy, so auto battle is started only together with
                // the closing of a card.
                if (i != first || !mStageNameCardFlag)
                    return;
                closeStageCard();
                if (mBattleMode == MODE_ARENA_AUTO) {
                    mPuzzleAutoMode = mPuzzleAutoModeNext = true;
                    schedule(schedule_selector(Fight::updateArenaAutoBattle));
                    Common::getInstance()->startFever();
                }
                mStageNameCardFlag = false;
            });
            later(d2, [this, i] { slideEnemyIn(i, 0, LineUp::Arena); });
        }
        return;
    }

    // With a card the title shows at 1.25 s, closes at 3.0 s and the enemies start 0.1 s later.
    // Without one the wave box comes at 1.0 s and the enemies start at 1.5 s.
    if (mStageNameCardFlag) {
        d1 = 3.0f;
        d2 = 0.1f;
        char title[256];
        std::snprintf(title, sizeof title, "STAGE%i %s", common->mStageID, mStageName.c_str());
        // The step runs after this function has returned, so it needs a string of its own and not
        // the local array. snprintf has already cut a title longer than 255 characters.
        const std::string text = title;
        later(1.25f, [this, text] { showStageCard(text); });
    }
    for (const auto& [index, stats] : mEnemyCharaStatuses) {
        const int i = index;
        later(d1, [this, i, first, d2] {
            if (i == first) {
                if (mStageNameCardFlag) {
                    closeStageCard();
                    mStageNameCardFlag = false;
                }
                showWaveBox();
            }
            slideEnemyIn(i, d2, LineUp::Ordinary);
        });
    }
}

void Fight::showStageCard(const std::string& text)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* card = Layer::create();
    card->setContentSize(visible);
    addChild(card, Z_OVERLAY, kCardLayer);
    // The listener claims and swallows every touch while the card exists, which keeps taps from
    // reaching the battle below. It is bound to the card node, so it goes when the card is
    // removed.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, card);

    auto* header = Sprite::create("header.png");
    header->setPosition(visible.width * 0.5f, visible.height * 0.8f);
    header->setOpacity(0);
    card->addChild(header, 105, kCardHeader);
    auto* label = FightWidgets::label(text, 20, 3, Size(620, 30), TextHAlignment::CENTER);
    label->setOpacity(0);
    label->setPosition(header->getContentSize().width / 2, header->getContentSize().height / 2);
    header->addChild(label, 0, kCardText);
    header->runAction(FadeIn::create(0.6f));
    label->runAction(FadeIn::create(0.6f));
}

// Does nothing when no card is up. The card outlives this call by 0.6 s, and touches stay blocked
// for that time.
void Fight::closeStageCard()
{
    Node* card = getChildByName(kCardLayer);
    if (!card)
        return;
    if (Node* header = card->getChildByName(kCardHeader)) {
        if (Node* label = header->getChildByName(kCardText))
            label->runAction(FadeOut::create(0.6f));
        header->runAction(FadeOut::create(0.6f));
    }
    // The wait equals the length of the fades; a shorter one would cut them off.
    card->runAction(Sequence::create(DelayTime::create(0.6f), RemoveSelf::create(), nullptr));
}

void Fight::showWaveBox()
{
    auto* common = Common::getInstance();
    // Stays 0 when the stage has no row in the master table, so the box then shows a total of 1.
    int waves = 0;
    const Common::Table master = common->getCSV(stageMasterTable());
    for (int row = 0; row < static_cast<int>(master.size()); ++row)
        if (common->cellInt(master, row, StageMaster::Id) == common->mStageID) {
            waves = common->cellInt(master, row, StageMaster::WavesToBoss);
            break;
        }
    const char* table = common->mStageType == 2 ? "stage_special" : "stage_normal";
    auto rows = WXSqlite::getInstance()->selectData("progress", table, "id = " + std::to_string(common->mStageID));
    // A stage without a saved row, or a row without the column, counts as progress 0.
    const int progress = rows.empty() || !rows[0].count("progress") ? 0 : rows[0]["progress"];

    const Size visible = Director::getInstance()->getVisibleSize();
    auto* box = Sprite::create("box_comment_620.png");
    box->setPosition(visible.width * 0.5f, visible.height * 0.97f);
    addChild(box, 100, "waveBox");
    // Both numbers are stored one lower than they are shown: progress 0 with 3 waves before the
    // boss gives the values 1 and 4.
    auto* label = FightWidgets::label(common->formatText(106, { progress + 1, waves + 1 }), 24, 3);
    label->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
    box->addChild(label, 0, "waveText");
    box->runAction(Animations::commentBoxAction());
}

// An enemy without a body node is skipped entirely, so it has no arrival either.
void Fight::slideEnemyIn(int index, float delay, LineUp kind)
{
    Node* body = getChildByTag(TAG_ENEMY_BODY + index);
    if (!body)
        return;
    // The slide takes time of its own, so the arrival needs its own check that this line-up is
    // still the current one.
    const int number = mLineUpNumber;
    auto* arrived = CallFunc::create([this, index, kind, number] {
        if (number == mLineUpNumber)
            onEnemyArrived(index, kind);
    });
    if (delay > 0)
        body->runAction(Sequence::create(DelayTime::create(delay), Animations::charaAppearanceFightAction(false), arrived, nullptr));
    else
        body->runAction(Sequence::create(Animations::charaAppearanceFightAction(false), arrived, nullptr));
}

// Runs once per enemy that slid in. An enemy without an HP bar leaves at once and takes no part in
// starting the turn.
void Fight::onEnemyArrived(int index, LineUp kind)
{
    auto* common = Common::getInstance();
    auto* bar = getChildByTag<Sprite*>(TAG_ENEMY_HP + index);
    if (!bar)
        return;
    bar->setVisible(true);
    const Size size = bar->getContentSize();
    // An absent attribute reads as 0 through operator[], which means no icon.
    const int attribute = mEnemyCharaStatuses[index]["attributeID"];
    if (attribute != 0) {
        auto* icon = Sprite::create("icon_zokusei" + std::to_string(attribute) + "_mini.png");
        icon->setPosition(-10, size.height / 2);
        icon->setScale(0.8f);
        bar->addChild(icon, 0, "attributeIcon");
    }
    auto* buff = Sprite::create("buff/icon_buff_bg.png");
    buff->setVisible(false);
    buff->setScale(0.8f);
    buff->setPosition(0, size.height + 50);
    bar->addChild(buff, 0, "skillBDIconBG");

    // The label shows the turns still to wait: a turn count of 4 with 1 already in mEnemyCharaTurn
    // gives 3.
    const int turns = EnemyDraw::turnCount(mEnemyCharaSpeeds[index]["currentSpeed"], mEnemyCharaSkillBDRates[index][5]);
    auto* caption = FightWidgets::label(common->formatText(101, {}), 12, 2, Size(92, 26), TextHAlignment::RIGHT);
    caption->setPosition(5, -5);
    bar->addChild(caption, 0, "enemyTurnCaption");
    auto* countdown = FightWidgets::label(std::to_string(turns - mEnemyCharaTurn[index]), 16, 2, Size(92, 26));
    countdown->setPosition(93, -5);
    bar->addChild(countdown, 0, "enemyTurn");

    // Outside the arena updateBG serves as the marker for the first arrival: that one unschedules
    // it, and later ones stop here with their bar complete. Arena arrivals skip this test and rely
    // on the check of update below.
    if (kind != LineUp::Arena) {
        // Only the first arrival finds the party still running.
        if (!isScheduled(schedule_selector(Fight::updateBG)))
            return;
        unschedule(schedule_selector(Fight::updateBG));
    }
    for (const auto& [slot, stats] : common->mUserCharaStatuses)
        if (auto* member = dynamic_cast<ss::Player*>(getChildByTag(slot)))
            member->play("chara" + std::to_string(stats.at("SSID")) + "/stay", 0, 0);
    // resumeTurn schedules update, so a second arrival in the arena does not reset the turn state
    // again.
    if (!isScheduled(schedule_selector(Fight::update)))
        startWaveTurn(kind);
}

// The tutorial guide belongs to ordinary stage waves and appears only while the saved step is 1.
void Fight::startWaveTurn(LineUp kind)
{
    resumeTurn();
    if (kind == LineUp::Ordinary && mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") == 1) {
        Common::getInstance()->updateTutorialIDType4(1);
        showTutorial(4, 1);
    }
}

// Resets the state of a turn and restarts the two timers that stopBattleTimers ends in every mode.
void Fight::resumeTurn()
{
    int living = 0;
    for (const auto& [index, battle] : mEnemyCharaBattleStatuses)
        if (battle.count("currentHP") && battle.at("currentHP") > 0)
            ++living;
    if (living > 0) {
        // Input that depends on mWaveActive, such as opening a skill window, is enabled here only
        // if there is an enemy to fight.
        mWaveActive = true;
        showIcon();
    }
    currentTurnType = 0;
    _rengekiNum = 0;
    if (mAutoFightDoing) {
        // The ignore flag stays up for 1.01 s after an auto fight was under way, then the callback
        // drops it.
        mAutoFightIgnore = true;
        mAutoFightDoing = false;
        runAction(Sequence::create(DelayTime::create(1.01f), CallFunc::create([this] { mAutoFightIgnore = false; }), nullptr));
    }
    // The flags must be cleared before the test for an empty line-up, which sets two of them
    // again.
    mWaveCleared = mAllEnemiesKilled = mWaveEnding = false;
    if (living == 0) {
        // Nobody to fight: the wave closes as after its last kill.
        log("Fight: the line-up has no living enemy");
        mWaveCleared = mAllEnemiesKilled = true;
    }
    schedule(schedule_selector(Fight::update));
    schedule(schedule_selector(Fight::updateSkillBDIcon), 1.0f);
}

// Returns whether the touch hit this enemy's tap area. Tapping the current target again clears the
// choice and leaves -1, which stands for no target.
bool Fight::onEnemyTouched(Touch* touch, int index)
{
    Node* tapArea = getChildByTag(TAG_ENEMY_TAP + index);
    // The area's bounding box is in the coordinates of its parent, this node, so the touch is
    // converted to the same space first.
    if (!tapArea || !tapArea->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation())))
        return false;
    Sound::playSE("se_touch");
    // Removed before either outcome, so switching from one enemy to another never leaves two
    // markers.
    removeChildByTag(TAG_TARGET_MARKER);
    if (mTargetEnemyIndex == index) {
        mTargetEnemyIndex = -1;
        return true;
    }
    mTargetEnemyIndex = index;
    auto* marker = Sprite::create("target.png");
    marker->setScale(0.5f);
    marker->setPosition(tapArea->getPosition());
    addChild(marker, 106, TAG_TARGET_MARKER);
    marker->runAction(Animations::battleTargetAction());
    if (mBattleMode == MODE_STAGE && Common::getInstance()->updateTutorialID(13))
        checkTutorial(true);
    return true;
}
