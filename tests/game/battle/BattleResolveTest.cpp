// The older battle screen's skill resolution where it differs from the live one: no chain
// bonus and no doubling, the status-1 inflicter recorded, a fallen attacker that still resolves
// (but aims at itself in vain), a one-target pick off the living that falls back to the plain
// pick, the no-target box at 0.9 of the height, and an enemy's turn from its full gauge.
#include "game/battle/BattleSkillScenario.h"

namespace {

class BattleResolve : public BattleSkillScenario {
protected:
    // Member `slot` uses entry `entry` of its list; its attack has just played.
    void resolve(int slot, int entry)
    {
        Common::getInstance()->mUserCharaSkillIndex[slot] = entry;
        mBattle->ssCallbackAttackEnd(body(slot));
    }
    // Member 0 hits with 100 and enemy 0 defends with 50: calculateDamage(100, 50).
    void evenStats()
    {
        Common::getInstance()->mUserCharaBattleStatuses[0]["physicsAttack"] = 100;
        mBattle->mEnemyCharaBattleStatuses[0]["physicsDefense"] = 50;
        mBattle->mEnemyCharaBattleStatuses[0]["currentHP"] = 1000;
        mBattle->mEnemyCharaBattleStatuses[0]["maxHP"] = 1000;
    }
    float enemyHP(int index) { return mBattle->mEnemyCharaBattleStatuses[index]["currentHP"]; }
};

TEST_F(BattleResolve, TheBasicAttackHasNoChainBonusAndNoAutoBattleDoubling)
{
    const struct {
        int mode;
        uint32_t criticalDraw;
        float loss;
    } cases[]
        = { { Battle::MODE_STAGE, 99, 210 }, { Battle::MODE_ARENA_AUTO, 99, 210 }, { Battle::MODE_STAGE, 0, 315 } };
    for (const auto& c : cases) {
        openStory();
        evenStats();
        mBattle->mBattleMode = c.mode;
        // The first of the two enemies, the base's middle, then the critical roll (rate 10).
        mDraws = { 0, 2, c.criticalDraw };
        resolve(0, 0);
        EXPECT_FLOAT_EQ(enemyHP(0), 1000 - c.loss) << "mode " << c.mode << ", critical draw " << c.criticalDraw;
        EXPECT_TRUE(mDraws.empty());
        EXPECT_EQ(body(0)->getPlayAnimeName(), "chara1/run") << "the run back has started";
    }
}

TEST_F(BattleResolve, AStatus1HitRecordsItsInflicterAMissOrAResistanceRecordsNothing)
{
    // Skill 5: one enemy, physical 120 %, status 1 for 3 turns at 50 %.
    const struct {
        const char* name;
        uint32_t statusDraw;
        int resistance;
        std::vector<uint32_t> spareDraw;
        int recorded;
    } cases[] = {
        { "lands", 10, 100, {}, 2 },
        { "misses", 60, 100, {}, -1 },
        { "resisted", 10, 200, { 150 }, -1 },
        { "not resisted", 10, 200, { 20 }, 2 },
    };
    for (const auto& c : cases) {
        openStory();
        giveSkills(2, { { 5, 3 } });
        mBattle->mEnemyCharaStatusResistances[0][1] = c.resistance;
        clearLog();
        mDraws = { 0, 2, 99, c.statusDraw };
        mDraws.insert(mDraws.end(), c.spareDraw.begin(), c.spareDraw.end());
        resolve(2, 1);
        EXPECT_TRUE(mDraws.empty()) << c.name;
        EXPECT_EQ(mBattle->mEnemyCharaStatus1Source[0], c.recorded) << c.name;
        EXPECT_EQ(mBattle->mEnemyCharaSkillStatus[0][1], c.recorded >= 0 ? 3 : 0) << c.name;
        EXPECT_EQ(tryFind("Battle[0]/#20/skillStatusID1") != nullptr, c.recorded >= 0) << c.name;
        EXPECT_EQ(logContains(">>> miss..."), c.statusDraw >= 50) << c.name;
        EXPECT_FALSE(logContains("ssCallbackAttackEnd")) << "the older screen traces the miss only";
    }
}

TEST_F(BattleResolve, AFallenAttackerStillHitsButAimsAtItselfInVain)
{
    openStory();
    evenStats();
    auto* common = Common::getInstance();
    common->mUserCharaBattleStatuses[0]["currentHP"] = 0;
    // Its basic attack still lands.
    mDraws = { 0, 2, 99 };
    resolve(0, 0);
    EXPECT_FLOAT_EQ(enemyHP(0), 790);

    // Skill 6 raises the user's own attack: with the user down there is nobody to raise.
    giveSkills(0, { { 6, 3 } });
    mDraws = { 7 };
    resolve(0, 1);
    EXPECT_EQ(common->mUserCharaSkillBDRates[0][1], 100);
    EXPECT_EQ(common->mUserCharaSkillBDTurns[0][1], 0);
    EXPECT_TRUE(mBattle->mUserCharaSkillBDIDs[0].empty());
    EXPECT_EQ(mDraws.size(), 1u) << "nothing drawn for a target";
    EXPECT_EQ(body(0)->getPlayAnimeName(), "chara1/run") << "the run back has started all the same";

    // Standing, it raises itself.
    common->mUserCharaBattleStatuses[0]["currentHP"] = 10;
    resolve(0, 1);
    EXPECT_EQ(common->mUserCharaSkillBDRates[0][1], 130);
}

TEST_F(BattleResolve, AOneTargetPickOffTheLivingFallsBackToThePlainPick)
{
    const struct {
        const char* name;
        int inflicter;
        int marked;
        std::deque<uint32_t> draws;
    } cases[] = {
        // The status-4 roll holds (below rate 7's 30), but its enemy is down.
        { "fallen inflicter", 1, -1, { 0, 0, 2, 99 } },
        // The player's mark on a fallen enemy.
        { "fallen mark", -1, 1, { 0, 2, 99 } },
    };
    for (const auto& c : cases) {
        openStory();
        evenStats();
        Common::getInstance()->mUserCharaStatus4Source[0] = c.inflicter;
        mBattle->mTargetEnemyIndex = c.marked;
        mBattle->mEnemyCharaBattleStatuses[1]["currentHP"] = 0;
        mDraws = c.draws;
        resolve(0, 0);
        EXPECT_FLOAT_EQ(enemyHP(0), 790) << c.name;
        EXPECT_FLOAT_EQ(enemyHP(1), 0) << c.name;
        EXPECT_TRUE(mDraws.empty()) << c.name;
    }
}

TEST_F(BattleResolve, NobodyToHitChangesNothingAndAFilterLeavingNoneSaysSoLower)
{
    openStory();
    for (auto& [index, stats] : mBattle->mEnemyCharaBattleStatuses)
        stats["currentHP"] = 0;
    mDraws = { 3, 3, 3 };
    resolve(0, 0);
    EXPECT_EQ(mDraws.size(), 3u) << "no pick, no hit";
    EXPECT_EQ(tryFind("Battle[0]/commentBox"), nullptr);

    // Skill 1 aimed at attribute 9, which nobody has.
    setCells("skill_master", { { 1, { { 7, "9" } } } });
    openStory();
    giveSkills(0, { { 1, 3 } });
    const float before = enemyHP(0);
    resolve(0, 1);
    EXPECT_FLOAT_EQ(enemyHP(0), before);
    auto* box = find("Battle[0]/commentBox");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getPositionY(), engine::Director::getInstance()->getVisibleSize().height * 0.9f);
    EXPECT_EQ(labelText("Battle[0]/commentBox/comment"), Common::getInstance()->getText(32));
    advance(1.6);
    EXPECT_EQ(tryFind("Battle[0]/commentBox"), nullptr) << "gone with its label after 1.5 s";
}

TEST_F(BattleResolve, AFullEnemyGaugeMakesItPickAttackAndHandTheClockOn)
{
    openStory();
    // Only enemy 1 moves; its pick draws 50 (the basic attack), then member 0 takes the hit.
    for (auto& [slot, speeds] : Common::getInstance()->mUserCharaSpeeds)
        speeds["currentSpeed"] = 1000.0f;
    mBattle->mEnemyCharaSpeeds[0]["currentSpeed"] = 1000.0f;
    mBattle->mEnemyCharaSpeeds[1]["currentSpeed"] = 1.0f;
    for (int slot = 0; slot < 4; ++slot)
        gauge(true, slot)->setPercentage(0);
    gauge(false, 0)->setPercentage(0);
    gauge(false, 1)->setPercentage(99);
    auto& member = Common::getInstance()->mUserCharaBattleStatuses[0];
    const float before = member["currentHP"];
    mDraws = { 50, 0, 2, 99 };
    ASSERT_TRUE(waitFor([&] { return !clockRunning(); }, 1));
    EXPECT_FLOAT_EQ(gauge(false, 1)->getPercentage(), 0);
    EXPECT_EQ(mBattle->mEnemyCharaSkillIndex[1], 0);
    EXPECT_EQ(labelText("Battle[0]/commentBox/comment"), Common::getInstance()->getText(59));
    EXPECT_EQ(pages()->getPageCount(), 0u) << "an enemy opens no window";
    ASSERT_TRUE(waitFor([&] { return member["currentHP"] < before; }, 3)) << "the hit on member 0";
    EXPECT_TRUE(mDraws.empty());
    ASSERT_TRUE(waitFor([&] { return clockRunning(); }, 1));
    EXPECT_EQ(body(6)->getPlayAnimeName(), "chara" + std::to_string(mBattle->mEnemyCharaStatuses[1]["SSID"]) + "/stay");
}

} // namespace
