// Statuses and buffs/debuffs on the battle screen: ticks that hurt, slow and run out with
// their icons, lost turns, a status taken away, and the buff icon's one-second cycle.
#include "game/battle/ResolveScenario.h"

#include "engine/scene/Director.h"

namespace {

// Calls the battle's status and buff steps directly, without playing turns, and checks the
// counters, HP, speeds and icons they leave. The helpers write through the fight's own effect
// state for a (side, index) pair, where side 1 is the enemies and side 2 the party; one call of
// operateStatusSkill or reduceSkillBDTurns then stands for one passing turn. Status counters live
// in the fight for enemies and in Common for the party. A wave has to be open first, because bars
// and icons hang on its nodes. Rates and draws set beforehand make the outcomes exact.
class FightStatus : public ResolveScenario {
protected:
    // What the resolution leaves after inflicting `id` for `turns` on (side, index).
    void inflict(int side, int index, int id, int turns)
    {
        // The icons are redrawn just when the rules report that the status was taken.
        StatusRules::EffectState state = mFight->effectState(side, index);
        if (StatusRules::inflict(state, id, turns))
            mFight->setSkillStatusIcons(side, index);
    }
    void applyBuff(int side, int index, int kind, int turns, int change)
    {
        // No icon call follows here: the frame catches up on the next updateSkillBDIcon, so a test
        // must step that before looking at it.
        StatusRules::EffectState state = mFight->effectState(side, index);
        StatusRules::applyBuff(state, kind, turns, change);
    }
    // A missing node gives a text that no picture has, so a comparison fails with a readable value
    // instead of dereferencing null.
    std::string picture(engine::Node* node) { return node ? node->getDumpDetail() : "(none)"; }
};

TEST_F(FightStatus, PoisonCostsItsShareEveryTurnAndItsIconGoesWithTheLastTick)
{
    openWave();
    // Rate 3 is the poison's share in percent: 5 % of 250 is 12.5, rounded up to 13 a tick.
    setRate(3, 5.0f);
    setHP(enemyHP(0), 250, 250);
    inflict(1, 0, 1, 3);
    auto* icon = enemyBar(0)->getChildByName("skillStatusID1");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(picture(icon), "buff/icon_status_1.png");
    EXPECT_FLOAT_EQ(icon->getPositionX(), icon->getContentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(icon->getPositionY(), enemyBar(0)->getContentSize().height + icon->getContentSize().height * 0.5f);

    for (int tick = 1; tick <= 3; ++tick) {
        mFight->operateStatusSkill(1, 0, 1);
        // The share comes from the maximum, not from what is left: after the first tick 5 % of 237
        // would round up to 12, but the loss stays 13 and gives 237, 224, 211.
        EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 250.0f - 13.0f * static_cast<float>(tick)) << tick; // ceil(12.5)
        EXPECT_EQ(mFight->mEnemyCharaSkillStatus[0][1], 3 - tick);
        // The icon lives as long as the counter: present with 2 and 1 turns left, gone on the tick
        // that reaches 0.
        EXPECT_EQ(enemyBar(0)->getChildByName("skillStatusID1") != nullptr, tick < 3) << tick;
        ASSERT_FALSE(numbers().empty());
        EXPECT_EQ(numbers().back()->getString(), "13");
        EXPECT_FLOAT_EQ(numbers().back()->getFontSize(), 28.0f); // an ordinary hit
    }
    // Run out: no fourth tick.
    mFight->operateStatusSkill(1, 0, 1);
    EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 211.0f);
    shot("poisoned");
}

TEST_F(FightStatus, SlowChangesTheSpeedOnceAndGivesItBackWhenItEnds)
{
    openWave();
    // Speed is the number of turns between actions, so slowing raises it: 150 % of 4 is 6.
    setRate(4, 150.0f);
    auto& speeds = mFight->mEnemyCharaSpeeds[0];
    // speedOriginal is what the speed falls back to when the slow ends, so it has to agree with
    // the current one for the 4.0 checked below.
    speeds["speedOriginal"] = speeds["currentSpeed"] = 4.0f;
    // Inflicted for 3 turns: the first tick comes at once.
    inflict(1, 0, 2, 3);
    mFight->operateStatusSkill(1, 0, 2);
    EXPECT_FLOAT_EQ(speeds["currentSpeed"], 6.0f);
    EXPECT_EQ(mFight->mEnemyCharaSkillStatus[0][2], 2);
    // Inflicted again while carried: the turns add up, the speed is not multiplied again.
    inflict(1, 0, 2, 1);
    // The 2 turns left plus 1 make 3, and this tick takes one off again. A second multiplication
    // would have shown 9.
    mFight->operateStatusSkill(1, 0, 2);
    EXPECT_FLOAT_EQ(speeds["currentSpeed"], 6.0f);
    EXPECT_EQ(mFight->mEnemyCharaSkillStatus[0][2], 2);
    mFight->operateStatusSkill(1, 0, 2);
    EXPECT_FLOAT_EQ(speeds["currentSpeed"], 6.0f);
    EXPECT_NE(enemyBar(0)->getChildByName("skillStatusID2"), nullptr);
    // The counter goes from 1 to 0 here, and the same call gives back the speed and removes the
    // icon.
    mFight->operateStatusSkill(1, 0, 2);
    EXPECT_FLOAT_EQ(speeds["currentSpeed"], 4.0f);
    EXPECT_EQ(enemyBar(0)->getChildByName("skillStatusID2"), nullptr);

    // Inflicted for one turn it runs out at its first tick: icon shown and gone, speed kept.
    auto& other = mFight->mEnemyCharaSpeeds[1];
    other["speedOriginal"] = other["currentSpeed"] = 4.0f;
    inflict(1, 1, 2, 1);
    EXPECT_NE(enemyBar(1)->getChildByName("skillStatusID2"), nullptr);
    mFight->operateStatusSkill(1, 1, 2);
    EXPECT_FLOAT_EQ(other["currentSpeed"], 4.0f);
    EXPECT_EQ(enemyBar(1)->getChildByName("skillStatusID2"), nullptr);
}

TEST_F(FightStatus, SlowAndStunCostTurnsByTheirChances)
{
    openWave();
    const struct {
        bool slowed, stunned;
        float slowChance, stunChance;
        // A draw costs the turn when it is below the chance: 29 against 30 loses it, 30 against 30
        // does not, and a chance of 0 is not met even by a draw of 0.
        std::vector<uint32_t> draws;
        bool movable;
    } cases[] = {
        { true, true, 0, 0, { 0, 0 }, true },
        { true, false, 100, 0, { 99 }, false },
        { false, true, 0, 30, { 29 }, false },
        { false, true, 0, 30, { 30 }, true },
        // Both draws are made even when the first already costs the turn.
        { true, true, 30, 30, { 0, 99 }, false },
        { false, false, 100, 100, {}, true },
    };
    for (const auto& c : cases) {
        setRate(5, c.slowChance);
        setRate(6, c.stunChance);
        // Written straight into the table, past inflict, which sets both statuses anew for each
        // case and leaves the icons out of it.
        mFight->mEnemyCharaSkillStatus[0][2] = c.slowed ? 2 : 0;
        mFight->mEnemyCharaSkillStatus[0][3] = c.stunned ? 2 : 0;
        mDraws.clear();
        mDraws.insert(mDraws.end(), c.draws.begin(), c.draws.end());
        // A marker behind the scripted draws: one draw too many would use it up, one too few would
        // leave something in front of it. The case without a status expects no draw at all, even
        // with both chances at 100.
        mDraws.push_back(12345);
        EXPECT_EQ(mFight->checkMovable(1, 0), c.movable)
            << c.slowed << c.stunned << " " << c.slowChance << "/" << c.stunChance;
        ASSERT_EQ(mDraws.size(), 1u) << "draws used";
        EXPECT_EQ(mDraws.front(), 12345u);
    }
}

TEST_F(FightStatus, TakingAStatusAwayRebuildsThePartyIcons)
{
    openWave();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    inflict(2, 1, 3, 2);
    inflict(2, 1, 5, 2);
    // Party icons are children of the layer, so their names carry the member's index before the
    // status id; an enemy's icon sits on its own bar and needs no index.
    auto* stun = mFight->getChildByName("skillStatusID1_3");
    auto* confusion = mFight->getChildByName("skillStatusID1_5");
    ASSERT_NE(stun, nullptr);
    ASSERT_NE(confusion, nullptr);
    EXPECT_EQ(stun->getLocalZOrder(), 13);
    const float width = stun->getContentSize().width;
    EXPECT_FLOAT_EQ(stun->getPositionX(), visible.width * 0.33f - 70);
    // Icons stand side by side from the member's starting point, the second one icon width to the
    // right of the first.
    EXPECT_FLOAT_EQ(confusion->getPositionX(), visible.width * 0.33f - 70 + width);
    EXPECT_FLOAT_EQ(confusion->getPositionY(), visible.height * 0.70f - 60);

    mFight->unsetSkillStatus(2, 1, 3);
    EXPECT_EQ(Common::getInstance()->mUserCharaSkillStatus[1][3], 0);
    EXPECT_EQ(mFight->getChildByName("skillStatusID1_3"), nullptr);
    // Looked up again by name, because the rebuild may have destroyed the node behind the old
    // pointer. With the stun gone, confusion moves up into the first place.
    confusion = mFight->getChildByName("skillStatusID1_5");
    ASSERT_NE(confusion, nullptr);
    EXPECT_FLOAT_EQ(confusion->getPositionX(), visible.width * 0.33f - 70);
    // A status the member does not carry: nothing changes, the icons are drawn anew.
    mFight->unsetSkillStatus(2, 1, 3);
    EXPECT_EQ(Common::getInstance()->mUserCharaSkillStatus[1][5], 2);
    EXPECT_NE(mFight->getChildByName("skillStatusID1_5"), nullptr);
    // Counting by name prefix catches a doubled icon, which a lookup by full name would miss
    // because it stops at the first match.
    int icons = 0;
    for (auto* child : mFight->getChildren())
        icons += child->getName().rfind("skillStatusID1_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(icons, 1);
}

TEST_F(FightStatus, BuffIconStepsThroughItsKindsOnceASecondWithItsArrow)
{
    openWave();
    auto* frame = enemyBar(0)->getChildByName("skillBDIconBG");
    ASSERT_NE(frame, nullptr);
    applyBuff(1, 0, 1, 2, 30);
    applyBuff(1, 0, 2, 2, -50);
    applyBuff(1, 0, 4, 1, 0);
    // A lookup and not a stored pointer, since a step may replace the icon.
    auto bdIcon = [&] { return frame->getChildByName("bdIcon"); };
    auto arrow = [&]() -> std::string {
        auto* icon = bdIcon();
        return icon && !icon->getChildren().empty() ? icon->getChildren().front()->getDumpDetail() : "";
    };
    // Kinds come in the order they were applied, 1, 2, 4, and then 1 again. The change of -50
    // takes the down arrow and the change of 0 the up arrow; the very first step shows its icon
    // without one.
    const struct {
        const char* icon;
        const char* arrow;
    } seconds[] = { { "buff/icon_buff_1.png", "" }, { "buff/icon_buff_2.png", "buff/down.png" },
        { "buff/icon_buff_4.png", "buff/up.png" }, { "buff/icon_buff_1.png", "buff/up.png" } };
    for (const auto& second : seconds) {
        mFight->updateSkillBDIcon(1.0f);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(picture(bdIcon()), second.icon);
        EXPECT_EQ(arrow(), second.arrow) << second.icon;
    }
    shot("buffIcon");
    // One enemy turn ends kind 4; the next ends the other two with their rates.
    mFight->reduceSkillBDTurns(1, 0);
    // Kind 4 had one turn and leaves the list, while kinds 1 and 2 drop from 2 turns to 1 and keep
    // their order. A rate of 100 is the neutral value that an ended buff goes back to.
    EXPECT_EQ(mFight->mEnemyCharaBDIcons[0], (std::vector<int32_t> { 1, 2 }));
    EXPECT_EQ(mFight->mEnemyCharaSkillBDRates[0][4], 100);
    mFight->reduceSkillBDTurns(1, 0);
    EXPECT_TRUE(mFight->mEnemyCharaBDIcons[0].empty());
    EXPECT_EQ(mFight->mEnemyCharaSkillBDRates[0][1], 100);
    EXPECT_EQ(mFight->mEnemyCharaSkillBDRates[0][2], 100);
    // This step finds the list empty, hides the frame and clears its children.
    mFight->updateSkillBDIcon(1.0f);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->getChildren().empty());

    // The party's frame is a child of the layer.
    applyBuff(2, 0, 6, 3, 20);
    mFight->updateSkillBDIcon(1.0f);
    auto* partyFrame = mFight->getChildByTag(Fight::TAG_BUFF_FRAME);
    ASSERT_NE(partyFrame, nullptr);
    EXPECT_TRUE(partyFrame->isVisible());
    EXPECT_EQ(picture(partyFrame->getChildByName("bdIcon")), "buff/icon_buff_6.png");
}

} // namespace
