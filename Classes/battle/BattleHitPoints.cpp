/*
 * Applies hit point changes and carries out what follows a kill. changeHP picks the side's stats
 * and hands them to HitPointsView with killStep as the callback for a fall. killStep then counts
 * the kill, rolls for an item, tests for the end of the battle and clears the body. Item boxes run
 * through DropBox and share the mItemDropDoing flag.
 */
#include "battle/Battle.h"

#include "battle/CommentBox.h"
#include "battle/HitPointsView.h"
#include "battle/rules/HitPoints.h"

#include "Common.h"
#include "Sound.h"

#include "engine/scene/Sprite.h"
#include "sskit/Player.h"

using namespace engine;

void Battle::changeHP(int side, int index, int hitKind, int amount)
{
    const bool party = side == SIDE_PARTY;
    auto& sideStats = party ? Common::getInstance()->mUserCharaBattleStatuses : mEnemyCharaBattleStatuses;
    // Looked up with find, since operator[] would add an empty combatant to the side that the end
    // test reads.
    auto combatant = sideStats.find(index);
    if (combatant == sideStats.end())
        return;
    HitPointsView::change({ this, combatant->second, !party, index, mTargetEnemyIndex }, hitKind, amount,
        [this, side, index] { killStep(side, index); });
}

void Battle::killStep(int side, int index)
{
    Sound::playSE("se_lost");
    auto* common = Common::getInstance();
    const bool party = side == SIDE_PARTY;
    Node* figure = getChildByTag((party ? 0 : TAG_ENEMY_BODY) + index);
    if (!party) {
        // A fallen enemy's body is removed below, so a second kill step for it stops here and is
        // not counted or rolled for twice.
        if (!figure)
            return;
        // Every story kill counts and rolls for an item; there are no coins or characters here.
        if (mBattleMode == MODE_STAGE) {
            common->setMissionProgress(1, 1);
            checkItemDrop(figure->getPosition());
        }
    }
    // Enemies killed in one move empty their bars at different moments: the victory comes
    // with the last one's kill step, after its count and item roll.
    const bool beaten = party ? !HitPoints::anyStanding(common->mUserCharaBattleStatuses)
                              : !HitPoints::anyStanding(mEnemyCharaBattleStatuses)
            && !HitPointsView::killStepDue(this, mEnemyCharaBattleStatuses, index);
    if (beaten)
        setVictoryOrDefeat(!party, false);
    if (!figure)
        return;

    // Started while the figure still exists; the index in the tag lets the end callback tell whose
    // burst it was.
    HitPointsView::burst(this, figure, (party ? TAG_PARTY_BURST : TAG_ENEMY_BURST) + index,
        [this](ss::Player* effect) { ssCallbackKilledEffectEnd(effect); });
    if (party) {
        // A fallen member stays on the field, hidden, for the continue to stand up again.
        figure->setVisible(false);
        for (int tag : { TAG_HP_BAR + index, TAG_GAUGE + index })
            if (Node* bar = getChildByTag(tag))
                bar->setVisible(false);
        return;
    }
    // With the body gone, later lookups by its tag find nothing and skip this enemy.
    removeChild(figure);
    removeChildByTag(TAG_ENEMY_HP_BAR + index);
    removeChildByTag(TAG_ENEMY_GAUGE + index);
}

void Battle::ssCallbackKilledEffectEnd(ss::Player* effect)
{
    // Party bursts hold the tags just above TAG_PARTY_BURST, one per slot; slot 2's burst leaves
    // its icon under TAG_LOST + 2.
    if (effect->getTag() < TAG_PARTY_BURST + PLACES) {
        auto* lost = Sprite::create("icon_lost.png");
        lost->setPosition(effect->getPosition());
        addChild(lost, effect->getLocalZOrder(), effect->getTag() - TAG_PARTY_BURST + TAG_LOST);
    }
    effect->removeFromParent();
}

DropBox::Scene Battle::boxScene()
{
    return { this, CommentBox::BATTLE_HEIGHT };
}

bool Battle::checkItemDrop(Vec2 position)
{
    return DropBox::dropItemFor(this, position, mItemDropDoing);
}

void Battle::ssCallbackDropBoxDropEnd(ss::Player* box)
{
    DropBox::openItemFor(this, box, false);
}

void Battle::ssCallbackDropBoxDropSoldEnd(ss::Player* box)
{
    DropBox::openItemFor(this, box, true);
}

void Battle::ssCallbackDropBoxOpenEnd(ss::Player* box)
{
    DropBox::closeItem(box, mItemDropDoing);
}
