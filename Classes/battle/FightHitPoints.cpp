#include "battle/Fight.h"

#include "battle/rules/HitPoints.h"

#include "Animations.h"
#include "Common.h"
#include "Sound.h"

#include "engine/base/Seams.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "sskit/Player.h"
#include "sskit/ResourceManager.h"

using namespace engine;

namespace {

// The floating number of each hit kind: 0 heal, 1 weak, 2 ordinary, 3 strong, 4 critical.
struct NumberStyle {
    float size;
    Color4B colour;
    Color4B outline;
};
const Color4B kBrown(60, 27, 2, 255);
const NumberStyle kNumberStyles[] = {
    { 28.0f, Color4B(0, 255, 0, 255), kBrown },
    { 22.4f, Color4B(255, 255, 255, 255), kBrown },
    { 28.0f, Color4B(255, 255, 255, 255), kBrown },
    { 33.6f, Color4B(255, 255, 0, 255), kBrown },
    { 39.2f, Color4B(255, 0, 0, 255), Color4B(255, 255, 0, 255) },
};

bool anyAlive(const std::map<int, std::map<std::string, float>>& stats)
{
    for (const auto& [index, battle] : stats) {
        auto hp = battle.find("currentHP");
        if (hp != battle.end() && hp->second > 0)
            return true;
    }
    return false;
}

} // namespace

bool Fight::checkAlive(bool isParty, int index)
{
    auto& stats = isParty ? Common::getInstance()->mUserCharaBattleStatuses : mEnemyCharaBattleStatuses;
    auto it = stats.find(index);
    if (it == stats.end())
        return false;
    auto hp = it->second.find("currentHP");
    return hp != it->second.end() && hp->second > 0;
}

void Fight::changeHP(int side, int index, int hitKind, int amount)
{
    if (!hasCombatant(side, index))
        return;
    const bool enemy = side == SIDE_ENEMY;
    auto& stats = enemy ? mEnemyCharaBattleStatuses[index] : Common::getInstance()->mUserCharaBattleStatuses[index];
    Node* bar = getChildByTag((enemy ? TAG_ENEMY_HP : TAG_HP_GAUGE) + index);
    const HitPoints::Change change = HitPoints::apply(stats["currentHP"], stats["maxHP"], hitKind == 0, amount);
    if (!change.applies)
        return;
    stats["currentHP"] = change.hp;

    auto* timer = bar ? bar->getChildByName<ProgressTimer*>("timerHP") : nullptr;
    if (!timer)
        return;
    const float from = timer->getPercentage();
    auto* progress = ProgressFromTo::create(std::abs(change.percent - from) / 100.0f, from, change.percent);
    if (auto* label = bar->getChildByName<Label*>("hp")) {
        const int shown = static_cast<int>(change.hp);
        label->setString(std::to_string(shown));
        label->setScaleX(shown > 9999 ? 0.7f : 1.0f);
        label->setPosition(shown > 9999 ? -40.f : -48.f, 11.f);
    }
    if (change.hp <= 0) {
        if (enemy) {
            if (mTargetEnemyIndex == index) {
                mTargetEnemyIndex = -1;
                removeChildByTag(TAG_TARGET_MARKER);
            }
            removeChildByTag(TAG_ENEMY_TAP + index);
        }
        timer->runAction(
            Sequence::create(progress, CallFunc::create([this, side, index] { killStep(side, index); }), nullptr));
    } else {
        timer->runAction(progress);
    }

    Node* figure = getChildByTag((enemy ? TAG_ENEMY_BODY : 0) + index);
    if (!figure)
        return;
    if (hitKind != 0)
        figure->runAction(Animations::charaDamageAction());
    const NumberStyle& style = kNumberStyles[hitKind >= 0 && hitKind <= 4 ? hitKind : 2];
    auto* number = Label::createWithTTF(std::to_string(amount), "font/LOGOG_UG.TTF", style.size);
    number->setTextColor(style.colour);
    number->enableOutline(style.outline, 3);
    const int dx = HitPoints::numberOffset(engine::arc4random());
    const int dy = HitPoints::numberOffset(engine::arc4random());
    number->setPosition(figure->getPosition() + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
    addChild(number, 50);
    number->runAction(Animations::hpValueAction(hitKind != 0));
}

void Fight::killStep(int side, int index)
{
    Sound::playSE("se_lost");
    auto* common = Common::getInstance();
    const bool enemy = side == SIDE_ENEMY;
    Node* figure = getChildByTag((enemy ? TAG_ENEMY_BODY : 0) + index);
    if (enemy) {
        if (!figure)
            return;
        if (mBattleMode == MODE_STAGE) {
            if (mBossFlag) {
                common->setMissionProgress(1, 1);
                checkItemDrop(figure->getPosition());
            } else {
                dropCoins(index, 0);
                common->setMissionProgress(1, 1);
                dropCharacter(index);
            }
        }
    }

    const bool enemiesLeft = anyAlive(mEnemyCharaBattleStatuses);
    const bool partyLeft = anyAlive(common->mUserCharaBattleStatuses);
    if (mBossFlag) {
        if (!(enemy ? enemiesLeft : partyLeft)) {
            mWaveCleared = true;
            mWaveActive = true;
            setVictoryOrDefeat(enemy, false);
        }
    } else {
        if (!mWaveCleared)
            mWaveCleared = !enemiesLeft;
        // A wipe is a defeat even after the wave's last enemy has fallen.
        if (!enemy && !partyLeft) {
            mWaveActive = true;
            setVictoryOrDefeat(false, false);
        }
    }

    if (!figure)
        return;
    ss::ResourceManager::getInstance()->addData("ss/effect_burst/burst.ssbp");
    auto* burst = ss::Player::create();
    burst->setData("burst");
    burst->play("e038/hit", 1);
    burst->setScale(0.5f);
    burst->setPosition(figure->getPosition());
    burst->setPlayEndCallback([this](ss::Player* player) { ssCallbackKilledEffectEnd(player); });
    addChild(burst, figure->getLocalZOrder(), TAG_BURST + side);
    if (enemy) {
        removeChild(figure);
        removeChildByTag(TAG_ENEMY_HP + index);
        removeChildByTag(TAG_ENEMY_TURN + index);
        return;
    }
    figure->setVisible(false);
    if (Node* card = getChildByTag(TAG_ICON_FRAME + index))
        if (auto* icon = card->getChildByName<ui::Button*>("charaIcon"))
            icon->setColor(Color3B(128, 128, 128));
}

void Fight::ssCallbackKilledEffectEnd(ss::Player* player)
{
    for (int slot = 0; slot < PARTY_PLACES; ++slot) {
        Node* gauge = getChildByTag(TAG_MP_GAUGE + slot);
        if (!gauge || !gauge->getChildByName("timerMP"))
            continue;
        runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([this, slot] {
            if (Node* lost = getChildByTag(TAG_LOST + slot))
                lost->setVisible(!checkAlive(true, slot));
        }),
            nullptr));
    }
    const bool enemiesLeft = anyAlive(mEnemyCharaBattleStatuses);
    if (enemiesLeft) {
        mWaveActive = true;
        showIcon();
    }
    mAllEnemiesKilled = !enemiesLeft;
    player->removeFromParent();
}
