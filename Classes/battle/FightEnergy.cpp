/*
 * Turns matched panels into attacks or into energy, and spends that energy on super time. attack
 * gives a colour to the living members of that attribute; colours nobody used go through
 * flyEnergyIcon to updateEnergy, which fills the gauge panel by panel. useEnergy empties the
 * gauge, raises _isUsingEnergy and shows the fever view, and no more energy is gained until
 * resetEnergyFlag. mPuzzleRunning and mPuzzleStopped, set by startPuzzle and stopPuzzle, gate use
 * and view.
 */
#include "battle/Fight.h"

#include "Animations.h"
#include "Common.h"
#include "Sound.h"
#include "UD.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"

#include <algorithm>
#include <cstdio>
#include <set>

using namespace engine;

// counts maps a colour to its number of matched panels. With 3 of colour 1 and 4 of colour 2, and
// a living member of attribute 1 alone, that member attacks with 3 and the 4 become energy.
void Fight::attack(std::map<int, int> counts, int)
{
    auto* common = Common::getInstance();
    bool superTimeMove = false;
    if (_rengekiNum > 0) {
        --_rengekiNum;
        // Remembers that the move began with a count left. When _rengekiNum drops from 1 to 0
        // here, the later test would otherwise take this for a normal move and grant energy.
        superTimeMove = true;
    }
    std::set<int> used;
    for (int slot = 0; slot < PARTY_PLACES; ++slot) {
        Node* gauge = getChildByTag(TAG_HP_GAUGE + slot);
        if (!gauge || !gauge->getChildByName("timerHP") || !checkAlive(true, slot))
            continue;
        const int attribute = common->mUserCharaStatuses[slot]["attributeID"];
        if (attribute == 0 || counts[attribute] < 1)
            continue;
        if (_rengekiNum > 0)
            superTimeMove = true;
        else
            _rengekiNum = 0;
        mUserCharaBusyFlags[slot] = true;
        engine::log("hideIcon : 7");
        hideIcon();
        // Several members may share an attribute. They all attack with the full count, and the
        // colour is marked as used once.
        used.insert(attribute);
        common->mUserCharaSkillIndex[slot] = 0;
        useSkill(true, slot, counts[attribute]);
        ++currentAttackerNum;
    }
    if (_isUsingEnergy || _rengekiNum > 0 || superTimeMove)
        return;
    // Colours start at 1, because attribute 0 means none.
    for (int colour = 1; colour <= Board::LAST_COLOUR; ++colour) {
        if (used.count(colour) || counts[colour] <= 0)
            continue;
        flyEnergyIcon(counts[colour]);
    }
}

void Fight::flyEnergyIcon(int count)
{
    flyEnergySpark(Vec2(610, 730), 0.75f, 2.5f);
    // The gauge starts to fill one second after the spark sets off.
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, count] { updateEnergy(count); })));
}

// Changes the label and bar only, not energy. A value of 2 with an energyMax of 5 gives "2.00" and
// 40 percent; energyMax must not be zero.
void Fight::setSuperTimeDisplay(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0.2f", value);
    if (auto* label = getChildByName<Label*>("superTime"))
        label->setString(text);
    if (Node* base = getChildByName("timerSuperTimeBase"))
        if (auto* bar = base->getChildByName<ProgressTimer*>("timerSuperTime"))
            bar->setPercentage(value / energyMax * 100.f);
}

// Adds one panel per step of 0.1 s and calls itself with count - 1 until count is 1. Starting with
// 4 panels and a count of 3, energy goes 1.0, 1.2, 1.4, provided the maximum is higher.
void Fight::updateEnergy(int count)
{
    engine::log("count : %i", count);
    engine::log("energy : %0.2f", energy);
    engine::log("energyMax : %0.2f", energyMax);
    engine::log("currentAttackerNum : %i", currentAttackerNum);
    engine::log("_rengekiNum : %i", _rengekiNum);
    engine::log("currentTurnType : %i", currentTurnType);
    engine::log("_isUsingEnergy : %i", _isUsingEnergy ? 1 : 0);
    // The exact comparison with energyMax works because std::min below stores that very value once
    // the gauge is full. The turn is not passed while attackers are working or _rengekiNum is
    // above zero.
    if ((count <= 2 || energy == energyMax) && currentAttackerNum <= 0 && _rengekiNum <= 0)
        passTurnAfter(0.3f, false);
    if (_isUsingEnergy || energy == energyMax)
        return;
    const float max = energyMax;
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this, count, max] {
        Sound::playSE(count == 2 ? "se_coingetfin" : "se_coinget");
        ++mEnergyPanels;
        // Energy is worked out anew from the whole number of panels, a fifth each, so rounding
        // errors do not build up.
        energy = std::min(static_cast<float>(mEnergyPanels) / 5.0f, max);
        if (Node* button = getChildByName("superTimeButton"))
            button->setColor(energy >= mSuperTimeThreshold ? Color3B(255, 255, 255) : Color3B(166, 166, 166));
        setSuperTimeDisplay(energy);
        if (count > 1)
            updateEnergy(count - 1);
    })));
}

// Every refusal comes before the first change of state, so a rejected tap leaves the gauge as it
// was.
void Fight::useEnergy()
{
    if (!mPuzzleRunning || !mWaveActive || mWaveCleared) {
        engine::log("return 1");
        return;
    }
    if (isAnyMemberBusy()) {
        engine::log("return 2");
        return;
    }
    if (mFeverArmed || mFeverStarted) {
        engine::log("return 3");
        return;
    }
    if (mWaveEnding) {
        engine::log("return 4");
        return;
    }
    if (_isUsingEnergy || energy < mSuperTimeThreshold) {
        engine::log("return 5");
        return;
    }
    if (mPuzzleAutoMode)
        return;
    const float duration = energy >= energyMax ? energyMax : energy;
    energy = 0;
    // The panels must be cleared with energy; otherwise the next panel would bring the spent
    // charge back.
    mEnergyPanels = 0;
    if (Node* button = getChildByName("superTimeButton"))
        button->setColor(Color3B(166, 166, 166));
    mSuperTimeDuration = duration;
    showCountDown(static_cast<int>(duration));
    _isUsingEnergy = true;
    Sound::playBGM("bgm_fever");
    mFeverStarted = false;
    // Armed but not yet started: startFever sets the second flag, and either one blocks another
    // use.
    mFeverArmed = true;
    showFeverView();
    if (mBattleMode == MODE_STAGE && UD::loadInt("TutorialIDType4") >= 4 && UD::loadInt("TutorialIDType6") == 1) {
        Common::getInstance()->updateTutorialIDType6(1);
        showTutorial(6, 1);
    }
}

void Fight::startFever()
{
    mFeverStarted = true;
}

// Leaves mFeverFlag untouched when the puzzle has been stopped.
void Fight::showFeverView()
{
    if (mPuzzleStopped)
        return;
    resetWhiteSprite();
    showWhiteSpriteAll(0);
    const float width = Director::getInstance()->getVisibleSize().width;
    // Two copies lie side by side, one filling the screen and one just off its left edge.
    const float lefts[] = { 0, -width };
    const int tags[] = { TAG_FEVER_BG_LEFT, TAG_FEVER_BG_RIGHT };
    for (int i = 0; i < 2; ++i) {
        auto* bg = Sprite::create("bg_fever.png");
        bg->setOpacity(0);
        bg->setAnchorPoint(Vec2(0, 0));
        bg->setPosition(lefts[i], 0);
        addChild(bg, 0, tags[i]);
        bg->runAction(Animations::feverBGAction(true));
    }
    Common::getInstance()->mFeverFlag = true;
}

void Fight::hideFeverView()
{
    if (mPuzzleStopped)
        return;
    Common::getInstance()->mFeverFlag = false;
    for (int tag : { TAG_FEVER_BG_LEFT, TAG_FEVER_BG_RIGHT })
        if (Node* bg = getChildByTag(tag))
            bg->runAction(Animations::feverBGAction(false));
}

// Until this is called useEnergy refuses and neither attack nor updateEnergy adds energy.
void Fight::resetEnergyFlag()
{
    _isUsingEnergy = false;
}

void Fight::startPuzzle()
{
    mPuzzleRunning = true;
    mPuzzleStopped = false;
    schedule(schedule_selector(Fight::logic), 0.05f);
}

// mPuzzleStopped is not simply the opposite of mPuzzleRunning: setVictoryOrDefeat clears the
// running flag without setting this one.
void Fight::stopPuzzle()
{
    mPuzzleRunning = false;
    mPuzzleStopped = true;
    unschedule(schedule_selector(Fight::logic));
}

void Fight::logic(float)
{
}

void Fight::updateFeverBar(int, bool)
{
}

void Fight::showCountDown(int)
{
}

void Fight::decreaseSkillTime(int, float)
{
}
