#include "battle/Fight.h"

#include "battle/HitPointsView.h"
#include "battle/rules/HitPoints.h"

#include "Common.h"
#include "Sound.h"

#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "sskit/Player.h"

using namespace engine;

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
    HitPointsView::change({ this, stats, enemy, index, mTargetEnemyIndex }, hitKind, amount,
                          [this, side, index] { killStep(side, index); });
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

    const bool enemiesLeft = HitPoints::anyStanding(mEnemyCharaBattleStatuses);
    const bool partyLeft = HitPoints::anyStanding(common->mUserCharaBattleStatuses);
    if (mBossFlag) {
        // A second enemy of the same move may still be emptying its bar: the boss wave is won
        // by the last kill step, not the first one after the HP ran out.
        const bool beaten = enemy ? !enemiesLeft && !HitPointsView::killStepDue(this, mEnemyCharaBattleStatuses, index)
                                  : !partyLeft;
        if (beaten) {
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
    HitPointsView::burst(this, figure, TAG_BURST + side, [this](ss::Player* player) { ssCallbackKilledEffectEnd(player); });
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
    const bool enemiesLeft = HitPoints::anyStanding(mEnemyCharaBattleStatuses);
    if (enemiesLeft) {
        mWaveActive = true;
        showIcon();
    }
    // The wave ends after the last kill effect: not while another fallen enemy's bar still
    // runs to its kill step (that step would come after the boss button was set and count
    // as the boss's), nor while another enemy's burst plays.
    bool otherBurst = false;
    for (const Node* child : getChildren())
        otherBurst = otherBurst || (child != player && child->getTag() == TAG_BURST + SIDE_ENEMY);
    mAllEnemiesKilled = !enemiesLeft && !otherBurst && !HitPointsView::killStepDue(this, mEnemyCharaBattleStatuses);
    player->removeFromParent();
}
