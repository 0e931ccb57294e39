// A skill taking effect on the battle screen: the basic attack's chain bonus and critical,
// attribute coefficients, reflected and confused hits, heals, statuses and buffs, the
// attribute filter's message, the effects in their modes, and the faults an attack can meet
// (a fallen attacker, a stale taunt record, a skill without its row).
#include "game/battle/ResolveScenario.h"

#include "battle/CommentBox.h"

#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"

#include <filesystem>

namespace {

class FightResolve : public ResolveScenario {
protected:
    void SetUp() override
    {
        ResolveScenario::SetUp();
        openWave();
        auto* common = Common::getInstance();
        common->mEffectCutFlag = false;
        UD::saveString("EffectMode", "1");
        // Plain numbers: every attacker and target neutral unless a case says otherwise.
        for (int slot = 0; slot < 4; ++slot) {
            common->mUserCharaStatuses[slot]["criticalRate"] = 10;
            common->mUserCharaStatuses[slot]["criticalDamage"] = 150;
            setStats(memberHP(slot), 100, 50, 1000);
        }
        for (int index = 0; index < 2; ++index) {
            mFight->mEnemyCharaStatuses[index]["attributeID"] = 0;
            mFight->mEnemyCharaStatuses[index]["criticalRate"] = 10;
            mFight->mEnemyCharaStatuses[index]["criticalDamage"] = 150;
            setStats(enemyHP(index), 100, 50, 1000);
        }
    }
    static void setStats(std::map<std::string, float>& stats, float attack, float defense, float hp)
    {
        stats["physicsAttack"] = stats["magicAttack"] = attack;
        stats["physicsDefense"] = stats["magicDefense"] = defense;
        stats["maxHP"] = stats["currentHP"] = hp;
    }
    ss::Player* body(int tag) { return dynamic_cast<ss::Player*>(mFight->getChildByTag(tag)); }
    // Party slot `slot` uses skill `skillID` (0 the basic attack) as the chain or the window
    // would start it; the draws given are the whole script of the resolution.
    void partyUses(int slot, int skillID, int panels, std::vector<uint32_t> draws)
    {
        auto* common = Common::getInstance();
        common->mUserCharaSkills[slot] = { { { "skillID", "0" }, { "count", "∞" } },
            { { "skillID", std::to_string(skillID) }, { "count", "3" } } };
        common->mUserCharaSkillIndex[slot] = skillID == 0 ? 0 : 1;
        mFight->mUserCharaBusyFlags[slot] = true;
        mPanels = panels;
        resolve(slot, draws);
    }
    void enemyUses(int index, int skillID, std::vector<uint32_t> draws)
    {
        mFight->mEnemyCharaSkills[index] = { { { "skillID", "0" } }, { { "skillID", std::to_string(skillID) } } };
        mFight->mEnemyCharaSkillIndex[index] = skillID == 0 ? 0 : 1;
        resolve(Fight::TAG_ENEMY_BODY + index, draws);
    }
    void resolve(int tag, std::vector<uint32_t> draws)
    {
        mDraws.assign(draws.begin(), draws.end());
        mDraws.push_back(kSentinel);
        mFight->ssCallbackAttackEnd(body(tag), mPanels);
        EXPECT_EQ(mDraws.size(), 1u) << "draws left or lacking";
        mDraws.clear();
    }
    void writeSkillRow(const std::string& row)
    {
        std::ofstream(writablePath() + "resource/csv/skill_master.csv", std::ios::app) << row << "\n";
    }
    static constexpr uint32_t kSentinel = 777777;
    int mPanels = 0;
};

TEST_F(FightResolve, BasicAttackScalesByThePanelsAndItsCriticalShowsRed)
{
    // 100 against 50: 34 + the draw; 2 gives 36.
    const struct {
        int panels;
        uint32_t critical;
        int damage;
        float size;
    } cases[] = {
        { 0, 0, 0, 28.0f }, // no bonus: 0, and a critical of 0 stays 0
        { 1, 99, 11, 28.0f }, // ceil(36 x 0.3)
        { 2, 99, 22, 28.0f }, // ceil(36 x 0.6)
        { 3, 99, 36, 28.0f }, { 5, 99, 44, 28.0f }, // ceil(36 x 1.2)
        { 3, 9, 54, 39.2f }, // critical: the draw below 10, 36 x 1.5
    };
    mFight->mTargetEnemyIndex = 0;
    for (const auto& c : cases) {
        setStats(enemyHP(0), 100, 50, 1000);
        clearLog();
        partyUses(0, 0, c.panels, { 2, c.critical, 1, 1 });
        EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 1000.0f - static_cast<float>(c.damage)) << c.panels;
        ASSERT_FALSE(numbers().empty());
        EXPECT_EQ(numbers().back()->getString(), std::to_string(c.damage));
        EXPECT_FLOAT_EQ(numbers().back()->getFontSize(), c.size) << c.panels;
        EXPECT_TRUE(logContains("attr : 1 = " + std::to_string(c.panels)));
    }
    EXPECT_TRUE(logContains("addCalc : 1.00"));
    advance(0.2);
    shot("critical");
    // In the arena's auto battle every hit counts twice before the critical test.
    mFight->mBattleMode = Fight::MODE_ARENA_AUTO;
    setStats(enemyHP(0), 100, 50, 1000);
    partyUses(0, 0, 3, { 2, 9, 1, 1 });
    EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 1000.0f - 108.0f);
}

TEST_F(FightResolve, StrongSkillAddsTheStrengthAndWeaknessModifiers)
{
    auto* common = Common::getInstance();
    // Skill 1: physical 150 of category 1 (fire), strong against wood at 150.
    const struct {
        int attribute, strong, rate11, weak, rate10;
        int lowest; // base for the draw 0
        int kind;
    } cases[] = {
        // atk 150 x 1.65 = 247.5 -> 248 against 50: x = 51.36, 102 - 2.
        { 3, 10, 120, 5, 110, 100, 3 }, { 3, 0, 100, 0, 100, 90, 3 }, // 150 x 1.5 = 225: 46.1 -> 92 - 2
        { 2, 10, 120, 5, 110, 22, 1 }, // weak at 50, no modifiers: 75: 12.0 -> 24 - 2
        { 1, 10, 120, 5, 110, 56, 2 }, // neutral: 150: 29.1 -> 58 - 2
    };
    mFight->mTargetEnemyIndex = 1;
    for (const auto& c : cases) {
        setStats(enemyHP(1), 100, 50, 1000);
        mFight->mEnemyCharaStatuses[1]["attributeID"] = c.attribute;
        mFight->mEnemyCharaStatuses[1]["coefficientWeak"] = c.weak;
        mFight->mEnemyCharaSkillBDRates[1][10] = c.rate10;
        common->mUserCharaStatuses[0]["coefficientStrong"] = c.strong;
        common->mUserCharaSkillBDRates[0][11] = c.rate11;
        partyUses(0, 1, 0, { 0, 99, 1, 1 });
        EXPECT_FLOAT_EQ(enemyHP(1)["currentHP"], 1000.0f - static_cast<float>(c.lowest))
            << c.attribute << "/" << c.strong;
        EXPECT_FLOAT_EQ(numbers().back()->getFontSize(), c.kind == 3 ? 33.6f : c.kind == 1 ? 22.4f : 28.0f);
    }
}

TEST_F(FightResolve, ReflectedHitTurnsOnTheAttackerAndClearsItsStun)
{
    setRate(9, 100);
    mFight->mEnemyCharaSkillStatus[0][6] = 2;
    mFight->mTargetEnemyIndex = 0;
    // The attacker carries a stun and a confusion that its own hit takes away.
    auto* common = Common::getInstance();
    common->mUserCharaSkillStatus[0][3] = 2;
    mFight->mUserCharaStatusSources[0] = { 3 };
    mFight->setSkillStatusIcons(2, 0);
    ASSERT_NE(mFight->getChildByName("skillStatusID0_3"), nullptr);
    setStats(memberHP(0), 100, 50, 20);
    const engine::Vec2 place = body(0)->getPosition();
    // Reflection roll, base, critical, number offsets.
    partyUses(0, 0, 3, { 0, 2, 99, 1, 1 });
    EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 1000.0f);
    EXPECT_FLOAT_EQ(memberHP(0)["currentHP"], 0.0f); // 36 on its own 20
    EXPECT_EQ(common->mUserCharaSkillStatus[0][3], 0);
    EXPECT_EQ(mFight->getChildByName("skillStatusID0_3"), nullptr);
    // The effect plays on the attacker.
    advance(0.05);
    auto* effect = mFight->getChildByName("skillEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getPosition(), place);
    shot("reflected");
    // Fallen on its own hit: hidden once its bar has emptied.
    ASSERT_GE(timeUntil([&] { return !body(0)->isVisible(); }, 1.5), 0);
}

TEST_F(FightResolve, ConfusedAttackersHitTheirOwnSide)
{
    setRate(8, 100);
    auto* common = Common::getInstance();
    // A confused member's one-enemy attack turns to one of the party, picked at random.
    common->mUserCharaSkillStatus[1][5] = 2;
    partyUses(1, 0, 3, { 0, 2, 2, 99, 1, 1 });
    EXPECT_FLOAT_EQ(memberHP(2)["currentHP"], 964.0f);
    EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 1000.0f);
    EXPECT_FLOAT_EQ(enemyHP(1)["currentHP"], 1000.0f);
    // A confused enemy turned on its own side strikes the enemy the player marked.
    mFight->mEnemyCharaSkillStatus[0][5] = 1;
    mFight->mTargetEnemyIndex = 1;
    enemyUses(0, 0, { 0, 2, 99, 1, 1 });
    EXPECT_FLOAT_EQ(enemyHP(1)["currentHP"], 1000.0f - 36.0f);
    EXPECT_FLOAT_EQ(memberHP(0)["currentHP"], 1000.0f);
    advance(0.3);
    shot("confused");
}

TEST_F(FightResolve, HealsByTheTargetsMaximumAndTheHealersPower)
{
    auto* common = Common::getInstance();
    // Skill 4 heals the whole party by 30 % of each one's maximum.
    const struct {
        int recovery, rate9;
        float healed; // of 999 at 500
    } cases[] = { { 100, 100, 300 }, { 150, 100, 450 }, { 100, 50, 150 }, { 150, 120, 499 } };
    for (const auto& c : cases) {
        for (int slot = 0; slot < 4; ++slot)
            setHP(memberHP(slot), 500, 999);
        setHP(memberHP(3), 0, 999);
        common->mUserCharaStatuses[0]["recoverySkill"] = c.recovery;
        common->mUserCharaSkillBDRates[0][9] = c.rate9;
        // Three numbers: the fallen member is not healed.
        partyUses(0, 4, 0, { 1, 1, 1, 1, 1, 1 });
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_FLOAT_EQ(memberHP(slot)["currentHP"], 500.0f + c.healed) << c.recovery << "/" << c.rate9;
        EXPECT_FLOAT_EQ(memberHP(3)["currentHP"], 0.0f);
        EXPECT_FLOAT_EQ(numbers().back()->getFontSize(), 28.0f);
        EXPECT_EQ(numbers().back()->getTextColor(), engine::Color4B(0, 255, 0, 255));
    }
}

TEST_F(FightResolve, StatusesAreRolledOnceAndResistedByEachTarget)
{
    // Skill 8 slows every enemy (chance 70, 2 turns); the first tick comes at once.
    setRate(4, 50);
    const struct {
        uint32_t roll;
        int resistance0, resistance1;
        std::vector<uint32_t> spare; // draws of % resistance + 1, for the targets that roll
        bool slowed0, slowed1;
    } cases[] = {
        { 70, 100, 100, {}, false, false }, // a miss for all
        { 69, 100, 100, {}, true, true },
        { 0, 200, 300, { 100, 99 }, false, true }, // 101 of 200 spares; 100 of 300 does not
        { 0, 200, 100, { 99 }, true, true },
    };
    for (const auto& c : cases) {
        for (int index = 0; index < 2; ++index) {
            mFight->mEnemyCharaSkillStatus[index][2] = 0;
            mFight->mEnemyCharaStatusSources[index].clear();
            mFight->setSkillStatusIcons(1, index);
            mFight->mEnemyCharaSpeeds[index]["speedOriginal"] = mFight->mEnemyCharaSpeeds[index]["currentSpeed"] = 4.0f;
        }
        mFight->mEnemyCharaStatusResistances[0][2] = c.resistance0;
        mFight->mEnemyCharaStatusResistances[1][2] = c.resistance1;
        std::vector<uint32_t> draws { c.roll };
        draws.insert(draws.end(), c.spare.begin(), c.spare.end());
        clearLog();
        partyUses(0, 8, 0, draws);
        EXPECT_EQ(logContains(">>> miss..."), c.roll >= 70);
        const bool slowed[] = { c.slowed0, c.slowed1 };
        for (int index = 0; index < 2; ++index) {
            EXPECT_EQ(mFight->mEnemyCharaSkillStatus[index][2], slowed[index] ? 1 : 0) << c.roll << " " << index;
            EXPECT_FLOAT_EQ(mFight->mEnemyCharaSpeeds[index]["currentSpeed"], slowed[index] ? 2.0f : 4.0f);
            EXPECT_EQ(enemyBar(index)->getChildByName("skillStatusID2") != nullptr, slowed[index]);
        }
    }
    // A poisoning hit (skill 5) on the marked enemy records the status; the tick follows at
    // the enemy's turn.
    setRate(3, 5);
    mFight->mTargetEnemyIndex = 0;
    setStats(enemyHP(0), 100, 50, 1000);
    partyUses(0, 5, 0, { 2, 99, 1, 1, 10 });
    EXPECT_EQ(mFight->mEnemyCharaSkillStatus[0][1], 3);
    mFight->operateStatusSkill(1, 0, 1);
    EXPECT_EQ(numbers().back()->getString(), "50");
    shot("statuses");
}

TEST_F(FightResolve, BuffsReplaceTheirRateAndAddTheirTurns)
{
    auto* common = Common::getInstance();
    // Skill 6 raises the user's attack by 30 for 3 turns; skill 7 the party's defence.
    partyUses(2, 6, 0, {});
    EXPECT_EQ(common->mUserCharaSkillBDRates[2][1], 130);
    EXPECT_EQ(common->mUserCharaSkillBDTurns[2][1], 3);
    EXPECT_EQ(mFight->mUserCharaBDIcons[2], (std::vector<int32_t> { 1 }));
    partyUses(2, 6, 0, {});
    EXPECT_EQ(common->mUserCharaSkillBDTurns[2][1], 6);
    EXPECT_EQ(mFight->mUserCharaBDIcons[2], (std::vector<int32_t> { 1 }));
    partyUses(0, 7, 0, {});
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(common->mUserCharaSkillBDRates[slot][2], 130) << slot;
    // A debuff below -100 leaves the rate at 0.
    writeSkillRow("11,呪い,,11,6,1,0,0,0,0,0,2,0,0,1,-150,3");
    mFight->mTargetEnemyIndex = 1;
    partyUses(0, 11, 0, {});
    EXPECT_EQ(mFight->mEnemyCharaSkillBDRates[1][1], 0);
    EXPECT_EQ(mFight->mEnemyCharaSkillBDTurns[1][1], 2);
}

TEST_F(FightResolve, AFilterThatLeavesNoTargetSaysSoAndTheAttackerStillRunsBack)
{
    // Skill 11 hits dark enemies only; there are none.
    writeSkillRow("11,闇討ち,,11,6,2,0,5,100,0,0,0,0,0,0,0,3");
    mFight->mEnemyCharaStatuses[0]["attributeID"] = 1;
    mFight->mEnemyCharaStatuses[1]["attributeID"] = 2;
    const engine::Vec2 home = body(0)->getPosition();
    body(0)->stopAllActions();
    partyUses(0, 11, 0, {});
    EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 1000.0f);
    EXPECT_FLOAT_EQ(enemyHP(1)["currentHP"], 1000.0f);
    auto* box = mFight->getChildByName("commentBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 100);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(box->getPosition(), engine::Vec2(visible.width * 0.5f, visible.height * CommentBox::FIGHT_ACTION_HEIGHT));
    EXPECT_EQ(labelText("Fight[0]/commentBox/comment"), "対象がいません");
    // The run back goes on: 80 toward home (the party faces left) in 0.02 s.
    EXPECT_EQ(body(0)->getPlayAnimeName(), "chara1/run");
    EXPECT_FLOAT_EQ(body(0)->getStep(), 2.0f);
    EXPECT_EQ(body(0)->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_LT(body(0)->getPositionX(), home.x);
    advance(0.2);
    shot("noTarget");
    advance(1.35);
    EXPECT_EQ(mFight->getChildByName("commentBox"), nullptr);
}

TEST_F(FightResolve, EffectsPlayByTheirModeAndNotAtAllWhenCut)
{
    auto* common = Common::getInstance();
    // Skill 9 shows effects "1" and "3" on both enemies, 0.3 s apart.
    auto effects = [&](const char* name) {
        std::vector<engine::Node*> found;
        for (auto* child : mFight->getChildren())
            if (child->getName() == name)
                found.push_back(child);
        return found;
    };
    UD::saveString("EffectMode", "1");
    const engine::Vec2 place = enemyBody(0)->getPosition();
    sounds();
    partyUses(0, 9, 0, { 0, 99, 1, 1, 0, 99, 1, 1 });
    frames(1);
    auto first = effects("skillEffect");
    ASSERT_EQ(first.size(), 2u);
    auto* player = dynamic_cast<ss::Player*>(first.front());
    EXPECT_EQ(player->getPlayAnimeName(), "effect1/effect");
    EXPECT_FLOAT_EQ(player->getStep(), 7.0f);
    EXPECT_FLOAT_EQ(player->getScale(), 0.5f);
    EXPECT_TRUE(player->isFlippedX());
    EXPECT_EQ(player->getLocalZOrder(), 104);
    EXPECT_EQ(player->getPosition(), place);
    EXPECT_EQ(countOf(sounds(), "effect1"), 2);
    advance(0.3);
    EXPECT_EQ(countOf(sounds(), "effect3"), 2);
    // The players take themselves away when they end.
    ASSERT_GE(timeUntil([&] { return effects("skillEffect").empty(); }, 2.0), 0);

    // A name without its file plays the effect "0".
    writeSkillRow("11,謎,,11,42,1,0,0,0,0,0,1,0,0,8,0,3");
    mFight->mTargetEnemyIndex = 0;
    partyUses(0, 11, 0, {});
    frames(1);
    ASSERT_EQ(effects("skillEffect").size(), 1u);
    EXPECT_EQ(dynamic_cast<ss::Player*>(effects("skillEffect").front())->getPlayAnimeName(), "effect0/effect");
    EXPECT_EQ(countOf(sounds(), "effect0"), 1);

    // Particles, with "1" for a name without its file.
    UD::saveString("EffectMode", "2");
    partyUses(0, 11, 0, {});
    frames(1);
    ASSERT_EQ(effects("skillParticles").size(), 1u);
    EXPECT_EQ(effects("skillParticles").front()->getLocalZOrder(), 104);
    EXPECT_EQ(countOf(sounds(), "effect1"), 1);
    ASSERT_TRUE(std::filesystem::exists(writablePath() + "resource/ss/peffect/1.plist"));
    shot("particles");

    // Any other mode shows nothing and plays no sound.
    UD::saveString("EffectMode", "0");
    partyUses(0, 11, 0, {});
    advance(0.1);
    EXPECT_TRUE(effects("skillEffect").empty());
    EXPECT_EQ(countOf(sounds(), "effect0") + countOf(sounds(), "effect1"), 0);

    // Cut: nothing plays, the hit still lands.
    UD::saveString("EffectMode", "1");
    common->mEffectCutFlag = true;
    partyUses(0, 9, 0, { 0, 99, 1, 1, 0, 99, 1, 1 });
    advance(0.7);
    EXPECT_TRUE(effects("skillEffect").empty());
    EXPECT_EQ(countOf(sounds(), "effect1") + countOf(sounds(), "effect3"), 0);
    EXPECT_LT(enemyHP(0)["currentHP"], 1000.0f);
}

TEST_F(FightResolve, ATauntRecordsItsInflicterWhoThenDrawsTheTauntedsOneTargetHits)
{
    auto* common = Common::getInstance();
    // Skill 11 taunts one enemy: status 4 for 2 turns, always landing, no damage.
    writeSkillRow("11,挑発,,11,6,1,0,0,0,0,0,2,4,100,0,0,3");
    mFight->mEnemyCharaStatusResistances[1][4] = 100;
    mFight->mTargetEnemyIndex = 1;
    ASSERT_EQ(mFight->mEnemyCharaStatus4Source[1], -1);
    partyUses(2, 11, 0, { 0 });
    EXPECT_EQ(mFight->mEnemyCharaSkillStatus[1][4], 2);
    EXPECT_EQ(mFight->mEnemyCharaStatus4Source[1], 2) << "the taunted enemy records its inflicter";
    EXPECT_EQ(mFight->mEnemyCharaStatus4Source[0], -1);

    // The taunted enemy's basic attack: rate 7 decides whether it goes to the inflicter.
    const struct {
        const char* name;
        float rate;
        std::vector<uint32_t> draws; // the rate 7 roll, [the plain pick,] the hit's own four
        int hit;
    } cases[] = {
        { "the taunt holds", 100, { 99, 2, 99, 1, 1 }, 2 },
        { "the taunt fails", 0, { 0, 0, 2, 99, 1, 1 }, 0 },
    };
    for (const auto& c : cases) {
        for (int slot = 0; slot < 4; ++slot)
            setStats(memberHP(slot), 100, 50, 1000);
        setRate(7, c.rate);
        enemyUses(1, 0, c.draws);
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(memberHP(slot)["currentHP"] < 1000.0f, slot == c.hit) << c.name << " slot " << slot;
    }
    EXPECT_EQ(common->mUserCharaStatus4Source[1], -1) << "the enemy's hits record nothing";
}

TEST_F(FightResolve, FaultsResolveNothingOrFallBackToThePlainPick)
{
    auto* common = Common::getInstance();
    // A fallen attacker neither runs nor hits.
    setHP(memberHP(1), 0, 1000);
    body(1)->stopAllActions();
    clearLog();
    partyUses(1, 0, 0, {});
    EXPECT_NE(body(1)->getPlayAnimeName(), "chara2/run");
    EXPECT_EQ(body(1)->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(logContains("ssCallbackAttackEnd"));
    EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 1000.0f);

    // A skill without its row: the attacker runs back, nothing else.
    clearLog();
    partyUses(0, 99, 0, {});
    EXPECT_TRUE(logContains("skill 99 has no row"));
    EXPECT_EQ(body(0)->getPlayAnimeName(), "chara1/run");
    EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 1000.0f);
    EXPECT_FLOAT_EQ(enemyHP(1)["currentHP"], 1000.0f);

    // A taunt record on an enemy that has fallen: the plain pick instead.
    setHP(enemyHP(1), 0, 1000);
    common->mUserCharaStatus4Source[0] = 1;
    setRate(7, 100);
    partyUses(0, 0, 3, { 0, 0, 2, 99, 1, 1 });
    EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 964.0f);

    // Nobody left on the enemy side: the wave is marked cleared and nothing is shown.
    setHP(enemyHP(0), 0, 1000);
    const std::size_t shown = numbers().size();
    partyUses(0, 0, 3, {});
    EXPECT_TRUE(mFight->mWaveCleared);
    EXPECT_EQ(numbers().size(), shown);
}

} // namespace
