// Skill use through the harness: a chain's basic attack with the counter's count-up and the
// member's run-out, auto play's skill try among the usable (member, skill) pairs with its
// costs and its late turn end, its chain when it tries no skill, and actors that die before
// their attack lands.
#include "game/battle/FightTurnScenario.h"

#include <map>
#include <utility>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

const std::vector<HexCell> kFireChain = { HexCell(0, 0), HexCell(0, 1), HexCell(0, 2) };

class FightSkillUse : public FightTurns {
protected:
    void openWithFireChain()
    {
        std::map<int, int> kinds;
        for (const HexCell& cell : kFireChain)
            kinds[cell.index()] = 1;
        layBoard(kinds);
        ASSERT_TRUE(open(Fight::MODE_STAGE));
        readyWave();
        frames(1);
    }
    // Traces the fire chain and runs to the frame that dispatches it; the time of that frame.
    double dispatchFireChain()
    {
        trace(kFireChain);
        EXPECT_GE(timeUntil([&] { return mFight->mMoveQueueIndex == 1; }, 0.5), 0);
        return getElapsed() - kFrame;
    }
    engine::Node* card(int slot) { return find("Fight[0]/#" + std::to_string(Fight::TAG_ICON_FRAME + slot)); }
    engine::Node* hpBar(int slot) { return find("Fight[0]/#" + std::to_string(Fight::TAG_HP_GAUGE + slot)); }
};

TEST_F(FightSkillUse, BasicAttackCountsTheCounterUpThenRunsOutAndComesHome)
{
    openWithFireChain();
    setCounter(0, 5);
    auto* leader = body(0);
    const engine::Vec2 home = leader->getPosition();
    const double start = dispatchFireChain();
    EXPECT_EQ(commentText(), "通常攻撃");
    sounds();
    // Each change of the label and each counter sound, with its time since the dispatch.
    std::vector<std::pair<std::string, double>> ticks;
    double runOut = -1, strike = -1, back = -1;
    std::string last = labelText(counterPath(0));
    while (getElapsed() - start < 1.7) {
        frames(1);
        const double t = getElapsed() - start;
        if (labelText(counterPath(0)) != last) {
            last = labelText(counterPath(0));
            ticks.emplace_back(last, t);
        }
        for (const std::string& sound : sounds())
            if (sound.rfind("se_coinget", 0) == 0)
                ticks.emplace_back(sound, t);
        if (runOut < 0 && leader->getPlayAnimeName() == "chara1/run") {
            runOut = t;
            EXPECT_EQ(card(0)->getPosition(), engine::Vec2(393, 685));
            EXPECT_EQ(hpBar(0)->getPosition(), engine::Vec2(422, 640));
        }
        if (strike < 0 && leader->getPlayAnimeName() == "chara1/attack")
            strike = t;
        if (back < 0 && strike > 0 && !mFight->mUserCharaBusyFlags[0])
            back = t;
    }
    // 5, 6, 7, 8 every 0.075 s from 0.75 s: the first tick shows 5 again, the last one sounds
    // its end.
    const std::vector<std::pair<std::string, double>> expected = {
        { "se_coinget", 0.75 },
        { "6", 0.825 },
        { "se_coinget", 0.825 },
        { "7", 0.9 },
        { "se_coinget", 0.9 },
        { "8", 0.975 },
        { "se_coingetfin", 0.975 },
    };
    ASSERT_EQ(ticks.size(), expected.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].first, expected[i].first) << i;
        EXPECT_NEAR(ticks[i].second, expected[i].second, 1.5 * kFrame) << ticks[i].first;
    }
    // The run-out waits 0.85 s and 0.025 s per point of the counter it started from.
    EXPECT_NEAR(runOut, 0.975, 1.5 * kFrame);
    EXPECT_NEAR(strike, 1.025, 1.5 * kFrame);
    EXPECT_NEAR(back, 1.525, 2.5 * kFrame);
    EXPECT_EQ(card(0)->getPosition(), engine::Vec2(393, 675));
    EXPECT_EQ(hpBar(0)->getPosition(), engine::Vec2(422, 630));
    EXPECT_EQ(leader->getPosition(), home);
    EXPECT_EQ(leader->getPlayAnimeName(), "chara1/stay");
}

struct AutoCase {
    const char* name;
    std::vector<uint32_t> draws; // the percent draw, then the pick among the three pairs
    int slot; // -1: no skill, the board moves
    int entry;
    const char* skillName;
    int counterAfter;
    bool emptyCounters = false; // every counter at 0
};

class FightAutoSkill : public FightSkillUse, public ::testing::WithParamInterface<AutoCase> { };

// Counters 3, 5, 0 and 9; status 8 on member 4. Usable pairs: (0, 1) skill 1 for 3,
// (1, 1) skill 3 for 5 and (3, 2) skill 10 for 3. Not offered: member 1's spent skill 2,
// member 2's skill 9 (8 points), member 3 (counter 0), member 4's physical skill 1 (sealed).
TEST_P(FightAutoSkill, TriesASkillOnALowDrawAmongTheUsablePairs)
{
    const AutoCase& c = GetParam();
    openWave();
    int counters[] = { 3, 5, 0, 9 };
    for (int slot = 0; slot < 4; ++slot) {
        if (c.emptyCounters)
            counters[slot] = 0;
        setCounter(slot, counters[slot]);
    }
    Common::getInstance()->mUserCharaSkillStatus[3][8] = 2;
    auto& skills = Common::getInstance()->mUserCharaSkills;
    ASSERT_EQ(skills[0].size(), 3u);
    ASSERT_EQ(skills[3][2].at("skillID"), "10");
    const std::string countBefore = c.slot < 0 ? "" : skills[c.slot][static_cast<std::size_t>(c.entry)].at("count");

    scriptNext(c.draws);
    sounds();
    ASSERT_TRUE(tap("Fight[0]/#" + std::to_string(Fight::TAG_AUTO_BUTTON)));
    ASSERT_GE(timeUntil([&] { return mFight->mAutoFightDoing; }, 0.5), 0);
    const double start = getElapsed() - kFrame;
    EXPECT_EQ(countOf(sounds(), "se_touchskill"), c.slot < 0 ? 0 : 1);
    if (c.slot < 0) {
        EXPECT_EQ(mFight->mMoveQueue.size(), 1u) << "the board's special fired instead";
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(labelText(counterPath(slot)), std::to_string(counters[slot])) << slot;
        return;
    }
    EXPECT_TRUE(mFight->mUserCharaBusyFlags[c.slot]);
    EXPECT_EQ(Common::getInstance()->mUserCharaSkillIndex[c.slot], c.entry);
    EXPECT_EQ(labelText(counterPath(c.slot)), std::to_string(c.counterAfter));
    EXPECT_EQ(
        skills[c.slot][static_cast<std::size_t>(c.entry)].at("count"), std::to_string(std::stoi(countBefore) - 1));
    EXPECT_EQ(commentText(), c.skillName);
    EXPECT_TRUE(mFight->mMoveQueue.empty()) << "no board move beside the skill";

    auto* member = body(c.slot);
    const std::string ssid = std::to_string(Common::getInstance()->mUserCharaStatuses[c.slot]["SSID"]);
    ASSERT_GE(timeUntil([&] { return member->getPlayAnimeName() == "chara" + ssid + "/run"; }, 1), 0);
    EXPECT_NEAR(getElapsed() - start, 0.1, 1.5 * kFrame) << "a skill runs out at once";
    ASSERT_GE(timeUntil([&] { return !mFight->mUserCharaBusyFlags[c.slot]; }, 1), 0);
    EXPECT_NEAR(getElapsed() - start, 0.67, 2.5 * kFrame);

    // The return passes the turn 1.26 s later; the enemies' phase gives it back.
    ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 1 || mFight->currentTurnType == 2; }, 2), 0);
    EXPECT_NEAR(getElapsed() - start, 1.93, 2.5 * kFrame);
    ASSERT_GE(timeUntil([&] { return !mFight->getChildByName("commentBox"); }, 1), 0);
    ASSERT_TRUE(tap("Fight[0]/#" + std::to_string(Fight::TAG_AUTO_BUTTON))) << "auto play off";
    ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 0; }, 2), 0);
    // The auto play's own 5.01 s turn end belongs to the turn that is over: no second phase.
    const int turn = mFight->mTurnNumber;
    while (getElapsed() - start < 5.5) {
        frames(1);
        ASSERT_EQ(mFight->currentTurnType, 0) << getElapsed() - start;
    }
    EXPECT_EQ(mFight->mTurnNumber, turn);
}

INSTANTIATE_TEST_SUITE_P(Pairs, FightAutoSkill,
    ::testing::Values(AutoCase { "leader", { 29, 0 }, 0, 1, "フレイムスラッシュ", 0 },
        AutoCase { "second", { 0, 1 }, 1, 1, "リーフストーム", 0 },
        AutoCase { "sealedMember", { 12, 5 }, 3, 2, "ヒール", 6 }, AutoCase { "highDraw", { 30 }, -1, 0, "", 0 },
        AutoCase { "emptyCounters", { 0 }, -1, 0, "", 0, true }),
    [](const ::testing::TestParamInfo<AutoCase>& info) { return info.param.name; });

TEST_F(FightSkillUse, AutoPlayWithoutASkillTracesTheFirstChain)
{
    openWithFireChain();
    setCounter(0, 9);
    scriptNext({ 30 }); // no skill try, though the leader could use one
    sounds();
    ASSERT_TRUE(tap("Fight[0]/#" + std::to_string(Fight::TAG_AUTO_BUTTON)));
    ASSERT_GE(timeUntil([&] { return !mFight->mMoveQueue.empty(); }, 0.5), 0);
    EXPECT_EQ(mFight->mMoveQueue[0], (Fight::MoveRecord { 3, 3, 0, 0, 0, 0 }));
    EXPECT_EQ(countOf(sounds(), "se_touchskill"), 0);
    EXPECT_EQ(labelText(counterPath(0)), "9");
    EXPECT_TRUE(mFight->mAutoFightDoing);
    // The move is dispatched as a traced one: the fire member attacks.
    ASSERT_GE(timeUntil([&] { return mFight->mUserCharaBusyFlags[0]; }, 0.5), 0);
}

TEST_F(FightSkillUse, MemberFallenBeforeItsAttackLandsStillFreesItsTurn)
{
    openWithFireChain();
    auto* leader = body(0);
    const engine::Vec2 home = leader->getPosition();
    const double start = dispatchFireChain();
    ASSERT_GE(timeUntil([&] { return leader->getPlayAnimeName() == "chara1/attack"; }, 2), 0);
    // A hit lands on it while it strikes.
    Common::getInstance()->mUserCharaBattleStatuses[0]["currentHP"] = 0;
    ASSERT_GE(timeUntil([&] { return !mFight->mUserCharaBusyFlags[0]; }, 2), 0);
    EXPECT_NEAR(getElapsed() - start, 1.4, 1.5 * kFrame);
    EXPECT_EQ(leader->getPosition(), home + engine::Vec2(80, 0)) << "not moved back";
    EXPECT_EQ(card(0)->getPosition(), engine::Vec2(393, 675));
    ASSERT_GE(timeUntil([&] { return mFight->currentTurnType != 0; }, 2), 0);
    EXPECT_NEAR(getElapsed() - start, 2.66, 2.5 * kFrame);
    ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 0 && !coverShown(); }, 1), 0);
}

TEST_F(FightSkillUse, EnemyFallenBeforeItsRunOutHandsTheBoardBack)
{
    openWave();
    auto* enemy = body(Fight::TAG_ENEMY_BODY);
    const float home = enemy->getPositionX();
    mFight->mEnemyCharaTurn[0] = 5; // due at once
    mFight->mEnemyCharaSpeeds[1]["currentSpeed"] = 9.0f;
    scriptNext({ 50 });
    endPartyMove();
    frames(1);
    const double start = getElapsed() - kFrame;
    EXPECT_FALSE(updateOn());
    advance(0.25);
    mFight->mEnemyCharaBattleStatuses[0]["currentHP"] = 0;
    ASSERT_GE(timeUntil([&] { return mFight->currentTurnType == 0; }, 3), 0);
    EXPECT_NEAR(getElapsed() - start, 1.62, 2.5 * kFrame);
    EXPECT_FALSE(coverShown());
    EXPECT_TRUE(updateOn());
    EXPECT_FLOAT_EQ(enemy->getPositionX(), home) << "it never ran out";
    EXPECT_NE(enemy->getPlayAnimeName().find("/run"), std::string::npos) << "nor attacked";
}

} // namespace
