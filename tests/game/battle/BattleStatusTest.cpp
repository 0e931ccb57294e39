// The older battle screen's damage and statuses: its own base formula, the poison tick that
// hurts like its inflicter's hit with the effect "31", the status and buff/debuff icons on the
// HP bars of both sides (a fifth member's too) and effects that ignore the effect-cut setting.
#include "game/battle/BattleSkillScenario.h"

#include "engine/scene/Sprite.h"

namespace {

class BattleStatus : public BattleSkillScenario {
protected:
    void seed(const std::string& dir) override
    {
        BattleSkillScenario::seed(dir);
        // A fifth member: the older screen stands five a side.
        ASSERT_TRUE(WXSqlite::getInstance()->insertData(
            "user_character", "chara_id, level, deck_number, leader_flag", "5, 5, 5, 0"));
    }
    float enemyHP(int index) { return mBattle->mEnemyCharaBattleStatuses[index]["currentHP"]; }
};

TEST_F(BattleStatus, DamageIsTenTimesTheRoundedDifferenceAtLeastOnceWithinTwo)
{
    openStory();
    // x = attack / 4.4 - defense / 29, halves away from zero, at least 1.
    const struct {
        int attack;
        int defense;
        int lowest;
    } cases[] = { { 100, 50, 208 }, { 11, 0, 28 }, { 10, 100, 8 } };
    for (const auto& c : cases)
        for (uint32_t draw : { 0u, 2u, 4u }) {
            mDraws = { draw };
            EXPECT_EQ(mBattle->calculateDamage(c.attack, c.defense), c.lowest + static_cast<int>(draw))
                << c.attack << " on " << c.defense << ", draw " << draw;
        }
}

TEST_F(BattleStatus, PoisonHurtsLikeItsInflictersHitWithItsEffectEveryTick)
{
    setCells("rate", { { 13, { { 2, "10.0" } } }, { 14, { { 2, "20.0" } } } });
    openStory();
    auto* common = Common::getInstance();
    UD::saveString("EffectMode", "1");
    // Member 0 (attack 120.7) poisoned enemy 1 (defense 58): d = 248 to 252, p = 10 to 19.
    common->mUserCharaBattleStatuses[0]["physicsAttack"] = 120.7f;
    const struct {
        const char* name;
        int inflicter;
        uint32_t damageDraw;
        uint32_t percentDraw;
        int loss;
    } cases[] = {
        { "d 250, p 10", 0, 2, 0, 25 },
        { "d 250, p 19", 0, 2, 9, 48 },
        { "d 248, p 10", 0, 0, 0, 25 },
        // An inflicter unknown, or one no longer in the battle, hits with attack 0: d 8 to 12.
        { "no inflicter", -1, 2, 0, 1 },
        { "an inflicter gone", 7, 2, 9, 2 },
    };
    for (const auto& c : cases) {
        auto& hp = mBattle->mEnemyCharaBattleStatuses[1];
        hp["physicsDefense"] = 58;
        hp["currentHP"] = 400;
        mBattle->mEnemyCharaSkillStatus[1][1] = 2;
        mBattle->mEnemyCharaSkillStatusIDs[1] = { 1 };
        mBattle->mEnemyCharaStatus1Source[1] = c.inflicter;
        sounds();
        mDraws = { c.damageDraw, c.percentDraw };
        mBattle->operateStatusSkill(Battle::SIDE_ENEMY, 1, 1);
        EXPECT_FLOAT_EQ(enemyHP(1), 400.0f - static_cast<float>(c.loss)) << c.name;
        EXPECT_EQ(mBattle->mEnemyCharaSkillStatus[1][1], 1) << c.name;
        EXPECT_TRUE(mDraws.empty()) << c.name << ": both draws taken";
        frames(1);
        EXPECT_EQ(countOf(sounds(), "effect31"), 1) << c.name;
    }
    mBattle->setSkillStatusIcons(Battle::SIDE_ENEMY, 1);
    shot("poison-tick");

    // The last turn still hurts; then the status and its icon are gone and nothing more ticks.
    mBattle->mEnemyCharaBattleStatuses[1]["currentHP"] = 400;
    mBattle->mEnemyCharaStatus1Source[1] = 0;
    mBattle->setSkillStatusIcons(Battle::SIDE_ENEMY, 1);
    ASSERT_NE(tryFind("Battle[0]/#21/skillStatusID1"), nullptr);
    mDraws = { 2, 0 };
    mBattle->operateStatusSkill(Battle::SIDE_ENEMY, 1, 1);
    EXPECT_FLOAT_EQ(enemyHP(1), 375);
    EXPECT_TRUE(mBattle->mEnemyCharaSkillStatusIDs[1].empty());
    EXPECT_EQ(tryFind("Battle[0]/#21/skillStatusID1"), nullptr);
    mBattle->operateStatusSkill(Battle::SIDE_ENEMY, 1, 1);
    EXPECT_FLOAT_EQ(enemyHP(1), 375);
}

TEST_F(BattleStatus, AMemberIsTickedLikeAnEnemyAndItsPoisonCanEndItsTurn)
{
    openStory();
    auto* common = Common::getInstance();
    ASSERT_TRUE(mBattle->checkAlive(true, 4)) << "the fifth member stands";
    // Enemy 0 poisoned member 4, who has 1 HP left: the tick fells it at its own turn.
    common->mUserCharaBattleStatuses[4]["currentHP"] = 1;
    common->mUserCharaSkillStatus[4][1] = 3;
    common->mUserCharaStatus1Source[4] = 0;
    onlyMemberRuns(4, 1.0f, 100);
    gauge(true, 4)->setPercentage(99.9f);
    frames(1);
    EXPECT_FALSE(mBattle->checkAlive(true, 4));
    EXPECT_EQ(common->mUserCharaSkillStatus[4][1], 2);
    EXPECT_EQ(pages()->getPageCount(), 0u) << "a fallen member opens no window";
}

TEST_F(BattleStatus, StatusIconsStandInARowOnTheHPBarOfEitherSide)
{
    openStory();
    // Member 4 and enemy 0 carry poison, then stun, in that order.
    for (auto [side, index, bar] :
        { std::tuple { Battle::SIDE_PARTY, 4, 14 }, std::tuple { Battle::SIDE_ENEMY, 0, 20 } }) {
        auto& ids = side == Battle::SIDE_PARTY ? mBattle->mUserCharaSkillStatusIDs[index]
                                               : mBattle->mEnemyCharaSkillStatusIDs[index];
        ids = { 1, 3 };
        mBattle->setSkillStatusIcons(side, index);
        const std::string frame = "Battle[0]/#" + std::to_string(bar);
        auto* poison = find(frame + "/skillStatusID1");
        auto* stun = find(frame + "/skillStatusID3");
        ASSERT_NE(poison, nullptr);
        ASSERT_NE(stun, nullptr);
        const float width = poison->getContentSize().width;
        EXPECT_FLOAT_EQ(poison->getPositionX(), width * 0.5f) << frame;
        EXPECT_FLOAT_EQ(stun->getPositionX(), width * 1.5f) << frame;
        EXPECT_FLOAT_EQ(
            poison->getPositionY(), find(frame)->getContentSize().height + poison->getContentSize().height * 0.5f);

        // The stun goes at once; the row closes up.
        auto* common = Common::getInstance();
        (side == Battle::SIDE_PARTY ? common->mUserCharaSkillStatus[index] : mBattle->mEnemyCharaSkillStatus[index])[3]
            = 2;
        mBattle->unsetSkillStatus(side, index, 3);
        EXPECT_EQ(tryFind(frame + "/skillStatusID3"), nullptr) << frame;
        EXPECT_NE(tryFind(frame + "/skillStatusID1"), nullptr) << frame;
    }
}

TEST_F(BattleStatus, TheBuffIconCyclesOnTheHPBarFrameOfBothSides)
{
    openStory();
    auto* common = Common::getInstance();
    mBattle->mUserCharaSkillBDIDs[4] = { 1, 2 };
    common->mUserCharaSkillBDRates[4][1] = 130;
    common->mUserCharaSkillBDRates[4][2] = 50;
    mBattle->mEnemyCharaSkillBDIDs[1] = { 5 };
    mBattle->mEnemyCharaSkillBDRates[1][5] = 70;
    // The cycle's timer runs every second; its steps one by one.
    mBattle->updateSkillBDIcon(1);
    auto* party = static_cast<engine::Sprite*>(find("Battle[0]/#14/skillBDIconBG/bdIcon"));
    auto* enemy = static_cast<engine::Sprite*>(find("Battle[0]/#21/skillBDIconBG/bdIcon"));
    ASSERT_NE(party, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(find("Battle[0]/#14/skillBDIconBG")->isVisible());
    EXPECT_EQ(party->getTexture()->getFileName(), "buff/icon_buff_1.png");
    EXPECT_EQ(party->getChildByName("bdArrow"), nullptr) << "no arrow in the first second";
    mBattle->updateSkillBDIcon(1);
    EXPECT_EQ(party->getTexture()->getFileName(), "buff/icon_buff_2.png");
    EXPECT_EQ(
        static_cast<engine::Sprite*>(party->getChildByName("bdArrow"))->getTexture()->getFileName(), "buff/down.png");
    EXPECT_EQ(enemy->getTexture()->getFileName(), "buff/icon_buff_5.png");
    EXPECT_NE(enemy->getChildByName("bdArrow"), nullptr);
    shot("buff-icons");

    // An emptied list hides the background within a second.
    mBattle->mUserCharaSkillBDIDs[4].clear();
    mBattle->updateSkillBDIcon(1);
    EXPECT_FALSE(find("Battle[0]/#14/skillBDIconBG")->isVisible());
}

TEST_F(BattleStatus, EffectsPlayAtTripleSpeedMirroredOnlyOnTheParty)
{
    openStory();
    Common::getInstance()->mEffectCutFlag = true; // the older screen does not read it
    UD::saveString("EffectMode", "1");
    for (auto [side, index, mirrored] :
        { std::tuple { Battle::SIDE_ENEMY, 0, false }, std::tuple { Battle::SIDE_PARTY, 1, true } }) {
        mBattle->setSkillEffect(side, index, { "1" });
        frames(1);
        auto* effect = dynamic_cast<ss::Player*>(mBattle->getChildByName("skillEffect"));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->isFlippedX(), mirrored) << side;
        EXPECT_FLOAT_EQ(effect->getStep(), 3.0f);
        EXPECT_EQ(effect->getPosition(), body(side == Battle::SIDE_ENEMY ? 5 + index : index)->getPosition());
        EXPECT_EQ(countOf(sounds(), "effect1"), 1);
        ASSERT_TRUE(waitFor([&] { return mBattle->getChildByName("skillEffect") == nullptr; }, 2))
            << "gone once played";
    }
}

} // namespace
