// HP changes, kills and drops on the battle screen: the bounds and the floating numbers, the
// kill after the emptied bar with its coin, mission and burst, the egg with its rows, the
// boss wave's item box new and owned, and the defeat of a party wiped after the last enemy.
#include "game/battle/ResolveScenario.h"

#include "engine/scene/ProgressTimer.h"

#include <cmath>
#include <fstream>

namespace {

class FightKills : public ResolveScenario {
protected:
    void tapEnemy(int index)
    {
        const engine::Vec2 at = mFight->getChildByTag(Fight::TAG_ENEMY_TAP + index)->getPosition();
        tapAt(at.x, at.y);
        frames(1);
    }
    // An insert into `table` fails from now on, as on a full disk.
    void refuseInserts(const std::string& table)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction(table,
            { "CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table
                + " BEGIN SELECT RAISE(ABORT, 'refused'); END;" }));
    }
    engine::Node* child(const std::string& name) { return mFight->getChildByName(name); }
    std::string comment()
    {
        auto* box = child("commentBox");
        auto* text = box ? box->getChildByName<engine::Label*>("comment") : nullptr;
        return text ? text->getString() : "";
    }
    bool waitFor(const std::function<bool()>& done, double limit) { return timeUntil(done, limit) >= 0; }
    int coinSprites()
    {
        int n = 0;
        for (auto* node : mFight->getChildren())
            n += node->getLocalZOrder() == 101 && node->getDumpDetail().rfind("coin/stage_drop_coin_", 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(FightKills, HPStopsAtItsBoundsAndTheNumberShowsTheHitKind)
{
    openWave();
    const engine::Color4B green(0, 255, 0, 255), white(255, 255, 255, 255), yellow(255, 255, 0, 255),
        red(255, 0, 0, 255), brown(60, 27, 2, 255);
    const struct {
        float current, max;
        int kind, amount;
        float hp;
        const char* label;
        float size;
        engine::Color4B colour, outline;
    } cases[] = {
        { 90, 100, 0, 30, 100, "100", 28.0f, green, brown },
        { 50, 100, 1, 7, 43, "43", 22.4f, white, brown },
        { 12000, 20000, 2, 2000, 10000, "10000", 28.0f, white, brown },
        { 12000, 20000, 3, 2001, 9999, "9999", 33.6f, yellow, brown },
        { 500, 600, 4, 35, 465, "465", 39.2f, red, yellow },
    };
    auto* label = find("Fight[0]/#" + std::to_string(Fight::TAG_HP_GAUGE) + "/hp");
    for (const auto& c : cases) {
        setHP(memberHP(0), c.current, c.max);
        const std::size_t before = numbers().size();
        mFight->changeHP(2, 0, c.kind, c.amount);
        EXPECT_FLOAT_EQ(memberHP(0)["currentHP"], c.hp) << c.label;
        EXPECT_EQ(labelText("Fight[0]/#" + std::to_string(Fight::TAG_HP_GAUGE) + "/hp"), c.label);
        const bool wide = c.hp > 9999;
        EXPECT_FLOAT_EQ(label->getScaleX(), wide ? 0.7f : 1.0f) << c.label;
        EXPECT_FLOAT_EQ(label->getPositionX(), wide ? -40.0f : -48.0f) << c.label;
        ASSERT_EQ(numbers().size(), before + 1) << c.label;
        auto* number = numbers().back();
        EXPECT_EQ(number->getString(), std::to_string(c.amount));
        EXPECT_FLOAT_EQ(number->getFontSize(), c.size) << c.label;
        EXPECT_EQ(number->getTextColor(), c.colour) << c.label;
        EXPECT_EQ(number->getOutlineColor(), c.outline) << c.label;
    }
    shot("numbers");
    // A fallen member is neither healed nor hurt, and nothing is shown.
    setHP(memberHP(1), 0, 100);
    const std::size_t before = numbers().size();
    mFight->changeHP(2, 1, 0, 30);
    mFight->changeHP(2, 1, 2, 30);
    EXPECT_FLOAT_EQ(memberHP(1)["currentHP"], 0);
    EXPECT_EQ(numbers().size(), before);
}

TEST_F(FightKills, KillAfterTheEmptiedBarPaysOneCoinCountsTheMissionAndBursts)
{
    openWave();
    const int coins0 = coins(), kills0 = mission(1), coinMission0 = mission(2);
    tapEnemy(0);
    ASSERT_EQ(mFight->mTargetEnemyIndex, 0);
    setHP(enemyHP(0), 10, 100);
    // Number offsets, then the coin's spread and wait, then the character roll (99.9: none).
    scriptNext({ 7, 8, 4, 10, 999 });
    sounds();
    mFight->changeHP(1, 0, 3, 50);
    EXPECT_FLOAT_EQ(enemyHP(0)["currentHP"], 0);
    EXPECT_EQ(numberTexts().back(), "50");
    EXPECT_EQ(mFight->mTargetEnemyIndex, -1);
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_TARGET_MARKER), nullptr);
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_ENEMY_TAP), nullptr);
    // The floating number: 7 is odd and kept, 8 is even and negated.
    EXPECT_EQ(numbers().back()->getPosition(), enemyBody(0)->getPosition() + engine::Vec2(7, -8));
    shot("hit");

    // The kill waits for the bar: a full bar empties in 1.0 s.
    advance(0.9);
    ASSERT_NE(enemyBody(0), nullptr);
    auto* timer = dynamic_cast<engine::ProgressTimer*>(enemyBar(0)->getChildByName("timerHP"));
    ASSERT_NE(timer, nullptr);
    EXPECT_GT(timer->getPercentage(), 0);
    const engine::Vec2 place = enemyBody(0)->getPosition();
    ASSERT_TRUE(waitFor([&] { return enemyBody(0) == nullptr; }, 0.3));
    EXPECT_EQ(enemyBar(0), nullptr);
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_ENEMY_TURN), nullptr);
    auto* burst = dynamic_cast<ss::Player*>(mFight->getChildByTag(Fight::TAG_BURST + 1));
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPlayAnimeName(), "e038/hit");
    EXPECT_EQ(burst->getPosition(), place);
    EXPECT_EQ(countOf(sounds(), "se_lost"), 1);
    EXPECT_EQ(mission(1), kills0 + 1);
    EXPECT_FALSE(mFight->mWaveCleared);
    // One coin flies to the header and pays on arrival.
    EXPECT_EQ(coinSprites(), 1);
    EXPECT_EQ(coins(), coins0);
    ASSERT_TRUE(waitFor([&] { return coins() == coins0 + 1; }, 2.0));
    frames(1);
    EXPECT_EQ(coinSprites(), 0);
    EXPECT_EQ(mission(2), coinMission0 + 1);
    EXPECT_EQ(countOf(sounds(), "se_coinget"), 1);
    ASSERT_TRUE(waitFor([&] { return mFight->getChildByTag(Fight::TAG_BURST + 1) == nullptr; }, 2.0));
    EXPECT_FALSE(mFight->mAllEnemiesKilled);
    EXPECT_FALSE(coverShown());

    // With the effects cut the last enemy's coin is paid at once, without a sprite.
    Common::getInstance()->mEffectCutFlag = true;
    setHP(enemyHP(1), 10, 100);
    scriptNext({ 1, 1, 999 });
    mFight->changeHP(1, 1, 2, 10);
    ASSERT_TRUE(waitFor([&] { return enemyBody(1) == nullptr; }, 1.5));
    EXPECT_EQ(coins(), coins0 + 2);
    EXPECT_EQ(coinSprites(), 0);
    EXPECT_TRUE(mFight->mWaveCleared);
    ASSERT_TRUE(waitFor([&] { return mFight->mAllEnemiesKilled; }, 2.0));
}

TEST_F(FightKills, CoinsOfADropAddUpToItsAmountExactly)
{
    openWave();
    auto* common = Common::getInstance();
    const int chara = mFight->mEnemyCharaStatuses[0]["charaID"];
    const int level = mFight->mEnemyCharaStatuses[0]["level"];
    const int value = common->cellInt(common->getCSV("chara/chara_" + std::to_string(chara)), level - 1, 5);
    ASSERT_GT(value, 0);
    // A share of the enemy's coins as a hit of half its maximum would pay: in coins of at most
    // 10 each ("coin": unit 10, at most 20 coins), the last one taking the rest.
    setHP(enemyHP(0), 1000, 1000);
    const int amount = static_cast<int>(std::ceil(static_cast<float>(value) * 0.5f));
    const int expectedCoins = (amount + 9) / 10;
    const int coins0 = coins();
    mFight->dropCoins(0, 500);
    EXPECT_EQ(coinSprites(), std::min(expectedCoins, 20));
    // Each coin pays as it arrives and is gone.
    ASSERT_TRUE(waitFor([&] { return coins() == coins0 + amount; }, 3.0)) << coins() - coins0 << " of " << amount;
    frames(1);
    EXPECT_EQ(coinSprites(), 0);
    advance(0.5);
    EXPECT_EQ(coins(), coins0 + amount);
}

TEST_F(FightKills, EggDropWritesTheCharacterRowsAndOpensToItsCard)
{
    openWave();
    Common::getInstance()->mEffectCutFlag = true;
    const int chara = mFight->mEnemyCharaStatuses[0]["charaID"];
    enemyHP(0)["dropRate"] = 100;
    const int characters0 = count("user_character"), skills0 = count("character_skill"),
              book0 = count("character_book", "id = " + std::to_string(chara)), found0 = mission(6);
    ASSERT_EQ(book0, 0);
    // The skills a new character of this kind starts with: the level-1 rows of its table.
    std::map<int, int> learned;
    auto* common = Common::getInstance();
    const auto levels = common->getCSV("chara/chara_" + std::to_string(chara));
    for (std::size_t row = 0; row < levels.size() && common->cellInt(levels, static_cast<int>(row), 0) <= 1; ++row)
        if (const int skill = common->cellInt(levels, static_cast<int>(row), 1))
            learned[skill] = common->cellInt(levels, static_cast<int>(row), 2);

    setHP(enemyHP(0), 10, 100);
    scriptNext({ 1, 1, 0 });
    sounds();
    mFight->changeHP(1, 0, 2, 10);
    ASSERT_TRUE(waitFor([&] { return mFight->mEggDropping; }, 1.5));
    const int id = WXSqlite::getInstance()->selectMax("id", "user_character");
    EXPECT_EQ(count("user_character"), characters0 + 1);
    EXPECT_EQ(value("chara_id", "user_character", "id = " + std::to_string(id)), chara);
    EXPECT_EQ(value("level", "user_character", "id = " + std::to_string(id)), 1);
    EXPECT_EQ(value("deck_number", "user_character", "id = " + std::to_string(id)), 0);
    EXPECT_EQ(value("leader_flag", "user_character", "id = " + std::to_string(id)), 0);
    auto rows = WXSqlite::getInstance()->selectData(
        "skill_id, count", "character_skill", "user_character_id = " + std::to_string(id));
    std::map<int, int> stored;
    for (auto& row : rows)
        stored[row["skill_id"]] = row["count"];
    EXPECT_EQ(stored, learned);
    EXPECT_EQ(count("character_skill"), skills0 + static_cast<int>(learned.size()));
    EXPECT_EQ(count("character_book", "id = " + std::to_string(chara)), 1);
    EXPECT_EQ(mission(6), found0 + 1);
    auto* egg = dynamic_cast<ss::Player*>(mFight->getChildByTag(Fight::TAG_EGG + id));
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->getLocalZOrder(), 101);
    EXPECT_EQ(egg->getPlayAnimeName(), "ss_drop/box2");
    EXPECT_EQ(countOf(sounds(), "se_box2"), 1);
    shot("egg");

    // It opens, is gone, and the card rises 2.0 s after the opening began.
    ASSERT_TRUE(waitFor([&] { return egg->getPlayAnimeName() == "ss_drop/box2_open"; }, 1.0));
    EXPECT_EQ(countOf(sounds(), "se_box2_open"), 1);
    auto* card = child("dropCard");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isVisible());
    ASSERT_TRUE(waitFor([&] { return !mFight->mEggDropping; }, 1.0));
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_EGG + id), nullptr);
    ASSERT_TRUE(waitFor([&] { return card->isVisible(); }, 2.0));
    EXPECT_EQ(labelText("Fight[0]/dropCard/level"), "Lv.1");
    int stars = 0;
    for (auto* node : card->getChildren())
        stars += node->getDumpDetail() == "icon_try.png" ? 1 : 0;
    EXPECT_EQ(stars, std::min(6, common->cellInt(common->getCSV("chara_master"), chara - 1, 6)));
    shot("card");
    const std::string name = Common::cell(common->getCSV("chara_master"), chara - 1, 1);
    ASSERT_TRUE(waitFor([&] { return !comment().empty(); }, 1.5));
    EXPECT_EQ(comment(), name + "を手に入れた！");
    EXPECT_EQ(child("dropCard"), nullptr);

    // A refused insert drops nothing: no skills, book entry, mission or egg.
    refuseInserts("user_character");
    enemyHP(1)["dropRate"] = 100;
    setHP(enemyHP(1), 10, 100);
    const int skills1 = count("character_skill"), found1 = mission(6);
    scriptNext({ 1, 1, 0 });
    mFight->changeHP(1, 1, 2, 10);
    ASSERT_TRUE(waitFor([&] { return enemyBody(1) == nullptr; }, 1.5));
    EXPECT_FALSE(mFight->mEggDropping);
    EXPECT_EQ(count("user_character"), characters0 + 1);
    EXPECT_EQ(count("character_skill"), skills1);
    EXPECT_EQ(mission(6), found1);
}

TEST_F(FightKills, ADroppedCharactersSkillCellsGoIntoTheDatabaseAsNumbers)
{
    openWave();
    Common::getInstance()->mEffectCutFlag = true;
    const int chara = mFight->mEnemyCharaStatuses[0]["charaID"];
    // A level table whose first rows carry text after their numbers.
    const std::string path = writablePath() + "resource/csv/chara/chara_" + std::to_string(chara) + ".csv";
    std::ifstream in(path);
    std::string header1, header2, rest, line;
    std::getline(in, header1);
    std::getline(in, header2);
    std::getline(in, line);
    for (std::string more; std::getline(in, more);)
        rest += more + "\n";
    in.close();
    std::ofstream(path) << header1 << "\n"
                        << header2 << "\n"
                        << "1,3); DELETE FROM character_book; --,2 OR 1=1,0,50,70,118,30,18,1.11\n"
                        << rest;
    ASSERT_TRUE(WXSqlite::getInstance()->insertData("character_book", "id", "12"));
    enemyHP(0)["dropRate"] = 100;
    setHP(enemyHP(0), 10, 100);
    scriptNext({ 1, 1, 0 });
    mFight->changeHP(1, 0, 2, 10);
    ASSERT_TRUE(waitFor([&] { return mFight->mEggDropping; }, 1.5));
    const int id = WXSqlite::getInstance()->selectMax("id", "user_character");
    auto rows = WXSqlite::getInstance()->selectData(
        "skill_id, count", "character_skill", "user_character_id = " + std::to_string(id));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["skill_id"], 3);
    EXPECT_EQ(rows[0]["count"], 2);
    EXPECT_EQ(count("character_book", "id = 12"), 1);
}

TEST_F(FightKills, BossWaveItemDropsNewThenOwnedAndNeverFromAStageWithoutItems)
{
    mLineUpDraws = { 3, 59, 29, 0, 30, 0, 45, static_cast<uint32_t>(-10), 90 };
    openWave();
    ASSERT_EQ(mFight->mEnemyCharaStatuses.size(), 4u);
    auto* common = Common::getInstance();
    common->mEffectCutFlag = true;
    mFight->mBossFlag = true;
    // "勇者の剣" (item 1) drops in stage 2 at 10 %.
    common->mStageType = 1;
    common->mStageID = 2;
    const int coins0 = coins(), items0 = mission(3), kills0 = mission(1);
    auto kill = [&](int index, std::initializer_list<uint32_t> draws) {
        setHP(enemyHP(index), 10, 100);
        scriptNext(draws);
        mFight->changeHP(1, index, 2, 10);
        ASSERT_TRUE(waitFor([&] { return enemyBody(index) == nullptr; }, 1.5));
    };
    // Number offsets, the pick among the stage's items, then the roll (9 < 10 drops).
    kill(0, { 1, 1, 0, 9 });
    EXPECT_EQ(count("item", "id = 1"), 1);
    EXPECT_EQ(mission(3), items0 + 1);
    EXPECT_EQ(mission(1), kills0 + 1);
    EXPECT_EQ(coins(), coins0) << "a boss-wave kill pays no coin";
    EXPECT_TRUE(mFight->mItemDropping);
    auto* box = dynamic_cast<ss::Player*>(mFight->getChildByTag(Fight::TAG_ITEM_BOX + 1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPlayAnimeName(), "ss_drop/box1");
    shot("box");
    ASSERT_TRUE(waitFor([&] { return box->getPlayAnimeName() == "ss_drop/box1_open"; }, 1.0));
    ASSERT_TRUE(waitFor([&] { return !mFight->mItemDropping; }, 1.0));
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_ITEM_BOX + 1), nullptr);
    ASSERT_TRUE(waitFor([&] { return child("dropItem") && child("dropItem")->isVisible(); }, 2.0));
    EXPECT_EQ(child("dropItem")->getDumpDetail(), "item/item_1.png");
    shot("item");
    ASSERT_TRUE(waitFor([&] { return !comment().empty(); }, 1.5));
    EXPECT_EQ(comment(), "勇者の剣を手に入れた！");

    // Owned: its coins at once, the box all the same.
    kill(1, { 1, 1, 0, 9 });
    EXPECT_EQ(coins(), coins0 + 500);
    EXPECT_EQ(mission(3), items0 + 1);
    ASSERT_NE(mFight->getChildByTag(Fight::TAG_ITEM_BOX + 1), nullptr);
    ASSERT_TRUE(waitFor([&] { return comment() == "勇者の剣は所持済みのため500コインになりました"; }, 4.0));
    ASSERT_TRUE(waitFor([&] { return !mFight->mItemDropping; }, 1.0));

    // A refused insert opens no box and leaves nothing to wait for.
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("item", "id = 1"));
    refuseInserts("item");
    kill(2, { 1, 1, 0, 9 });
    EXPECT_FALSE(mFight->mItemDropping);
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_ITEM_BOX + 1), nullptr);
    EXPECT_EQ(mission(3), items0 + 1);

    // A stage that no item row names: no pick, no roll, no box.
    common->mStageID = 1;
    kill(3, { 1, 1, 4242 });
    EXPECT_EQ(mDraws.front(), 4242u);
    EXPECT_FALSE(mFight->mItemDropping);
    EXPECT_TRUE(mFight->mWaveCleared);
}

// Two enemies of one wave die in one move, their bars emptying 0.9 s apart: the wave is over
// only after the second kill step. On the last ordinary wave the boss wave comes next; on the
// boss wave the victory waits for that step.
struct TwoKillsCase {
    const char* name;
    bool bossWave;
    bool oneSkill; // one all-enemies skill, or two members killing one each in one move
    friend void PrintTo(const TwoKillsCase& c, std::ostream* out) { *out << c.name; }
};

class FightTwoKills : public FightKills, public ::testing::WithParamInterface<TwoKillsCase> {
protected:
    // Enemy 0's bar at 10 %, enemy 1's full; nobody drops a character.
    void lowerFirstEnemy()
    {
        for (int index = 0; index < 2; ++index) {
            setHP(enemyHP(index), 100, 100);
            enemyHP(index)["physicsDefense"] = enemyHP(index)["magicDefense"] = 0;
            enemyHP(index)["dropRate"] = 0;
        }
        mFight->changeHP(1, 0, 2, 90);
        advance(1.0);
        ASSERT_FLOAT_EQ(dynamic_cast<engine::ProgressTimer*>(enemyBar(0)->getChildByName("timerHP"))->getPercentage(), 10);
    }
    void killBoth(bool oneSkill)
    {
        auto* common = Common::getInstance();
        for (int slot = 0; slot < 4; ++slot)
            memberHP(slot)["physicsAttack"] = memberHP(slot)["magicAttack"] = 100000;
        if (oneSkill) {
            // The wood member's "リーフストーム" hits every enemy.
            common->mUserCharaSkills[2] = { { { "skillID", "0" }, { "count", "∞" } },
                { { "skillID", "3" }, { "count", "3" }, { "needNum", "0" } } };
            common->mUserCharaSkillIndex[2] = 1;
            mFight->mUserCharaBusyFlags[2] = true;
            mFight->useSkill(true, 2, 0);
            return;
        }
        // Fire and water panels in one move: the fire member takes the marked enemy 0, the water
        // member the one left standing.
        tapEnemy(0);
        ASSERT_EQ(mFight->mTargetEnemyIndex, 0);
        mFight->mMoveQueue.push_back({ 6, 3, 3, 0, 0, 0 });
    }
};

TEST_P(FightTwoKills, TheWaveEndsAfterItsLastKillStep)
{
    const TwoKillsCase& c = GetParam();
    openWave();
    Common::getInstance()->mEffectCutFlag = true;
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("stage_normal", c.bossWave ? "progress = 2" : "progress = 1", "id = 1"));
    mFight->mBossFlag = c.bossWave;
    lowerFirstEnemy();
    const int kills0 = mission(1), coins0 = coins();
    sounds();
    killBoth(c.oneSkill);
    ASSERT_TRUE(waitFor([&] { return enemyBody(0) == nullptr; }, 2)) << "enemy 0 never fell";
    ASSERT_NE(enemyBody(1), nullptr) << "the kills must come at different moments";
    EXPECT_FLOAT_EQ(enemyHP(1)["currentHP"], 0);
    EXPECT_EQ(mFight->mEnding, Fight::Ending::None) << "a kill step is still to come";

    if (c.bossWave) {
        bool before = false;
        ASSERT_TRUE(waitFor([&] {
            before = before || (mFight->mEnding != Fight::Ending::None && enemyBody(1) != nullptr);
            return mFight->mEnding != Fight::Ending::None;
        }, 3)) << "no victory";
        EXPECT_FALSE(before) << "the victory came before the last kill step";
        EXPECT_TRUE(mFight->mEndingVictory);
        EXPECT_EQ(mission(1), kills0 + 2);
        EXPECT_EQ(coins(), coins0) << "boss-wave kills pay no coin";
        EXPECT_EQ(countOf(sounds(), "se_vs_win"), 1);
        return;
    }
    // The last ordinary wave: both kills are ordinary ones and the boss wave comes next.
    bool ended = false;
    ASSERT_TRUE(waitFor([&] {
        ended = ended || mFight->mEnding != Fight::Ending::None;
        return mFight->getChildByName("bossAlertModal") != nullptr;
    }, 6)) << "no boss alert\n" << dumpTree();
    EXPECT_FALSE(ended) << "a victory without the boss";
    EXPECT_EQ(value("progress", "stage_normal", "id = 1"), 2) << "one wave won";
    EXPECT_EQ(count("stage_normal", "id = 2"), 0) << "the next stage stays shut";
    EXPECT_EQ(mission(1), kills0 + 2);
    EXPECT_EQ(coins(), coins0 + 2) << "each kill paid its coin";
    EXPECT_EQ(countOf(sounds(), "se_vs_win"), 0);
    ASSERT_TRUE(waitFor([&] { return mFight->getChildByName("bossAlertModal") == nullptr; }, 5));
    readyWave();
    EXPECT_GE(mFight->mBossBGMNo, 1) << "the boss wave was built";
    EXPECT_EQ(mFight->mEnding, Fight::Ending::None);
    EXPECT_TRUE(mFight->mWaveActive);
}

INSTANTIATE_TEST_SUITE_P(Kills, FightTwoKills,
    ::testing::Values(TwoKillsCase { "LastOrdinaryWaveSkill", false, true },
        TwoKillsCase { "LastOrdinaryWaveTwoMembers", false, false }, TwoKillsCase { "BossWaveSkill", true, true },
        TwoKillsCase { "BossWaveTwoMembers", true, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FightKills, PartyWipedAfterTheLastEnemyStillLoses)
{
    openWave();
    Common::getInstance()->mEffectCutFlag = true;
    for (int index = 0; index < 2; ++index) {
        setHP(enemyHP(index), 10, 100);
        scriptNext({ 1, 1, 999 });
        mFight->changeHP(1, index, 2, 10);
    }
    ASSERT_TRUE(waitFor([&] { return mFight->mWaveCleared; }, 1.5));
    for (int slot = 0; slot < 4; ++slot)
        mFight->changeHP(2, slot, 2, 1000000);
    EXPECT_EQ(sceneName(), "Fight");
    ASSERT_TRUE(waitFor([&] { return !mFight->mPuzzleRunning; }, 1.5)) << "the wipe ended nothing";
    EXPECT_FALSE(find("Fight[0]/#0")->isVisible());
    // The fallen leader's card turns grey.
    EXPECT_EQ(find("Fight[0]/#" + std::to_string(Fight::TAG_ICON_FRAME) + "/charaIcon")->getColor(),
        engine::Color3B(128, 128, 128));
    // The story stage's defeat offers the continue; giving up leads home.
    ASSERT_TRUE(waitForNode("Fight[0]/#139/frame/no", 4.0));
    ASSERT_TRUE(tap("Fight[0]/#139/frame/no"));
    ASSERT_TRUE(waitForScene("Main", 2.0));
}

} // namespace
