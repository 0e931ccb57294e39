// The party's battle data rebuilt from the deck, the level tables and the evolution factors.
#include "game/core/CoreFixture.h"

#include "Common.h"

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace {

// Rebuilds the party through Common::setUserCharaStatuses() and checks which slot a deck row gets
// and what its stats, skills and battle values start from. SetUp() writes small CSV tables, and a
// test then inserts its own database rows, with deck() first, before it calls the rebuild, because
// the rebuild draws on both. The results are read from maps in the Common singleton, keyed by slot
// with the leader at 0. They are shared state, so a rebuild has to replace what it finds there and
// not add to it.
class CommonParty : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        std::string master = "h\nh\n";
        // Icon and animation ids follow the character, so character 3 has 13 and 23, while 113 and
        // 114 are the ones an evolved member shows. The attribute runs from 1 to 5 and wraps,
        // which gives character 6 attribute 1 again.
        for (int id = 1; id <= 6; ++id)
            master += std::to_string(id) + ",name" + std::to_string(id) + ",d," + std::to_string(10 + id) + ","
                + std::to_string(20 + id) + "," + std::to_string((id - 1) % 5 + 1) + ",3,0,0,0,0,1,3,113,114,0,0,6,213,214\n";
        writeCsv("chara_master", master);
        // The level rows stop at 2, so a deck row at level 9 finds none. Level 1 has fractions in
        // HP, attack and speed, so a dropped fraction shows in the results.
        for (int id = 1; id <= 6; ++id)
            writeCsv("chara/chara_" + std::to_string(id), "h\nh\n1,0,0,0,0,0,150.5,40.25,30,1.75\n2,0,0,0,0,0,160,41,31,1.8\n");
        // Percent factors for HP, attack, defense and speed, in that order.
        writeCsv("evolution", "h\nh\n1,120,110,150,200\n");
        writeCsv("rate", "h\nh\n1,crit,4.9\n2,critdmg,150.0\n");
        writeCsv("text", text(59, "通常攻撃"));
        writeCsv("skill_master", "h\nh\n1,スラッシュ,d,1,1,1,1,0,150,0,0,0,0,0,0,0,3\n");
        // No deck here fills slot 9. If the rebuild kept this empty entry, the party size would be
        // wrong and slotsOfCharas() would throw on the missing charaID.
        Common::getInstance()->mUserCharaStatuses[9] = {}; // left from an earlier screen
    }

    // Dummy rows fill the ids before the wanted one, so id 59 is also the 59th row after the two
    // header lines.
    static std::string text(int id, const std::string& value)
    {
        std::string out = "h\nh\n";
        for (int i = 1; i < id; ++i)
            out += std::to_string(i) + ",t\n";
        return out + std::to_string(id) + "," + value + "\n";
    }

    // Deck rows: chara_id, level, deck_number, leader_flag.
    void deck(const std::vector<std::vector<int>>& rows)
    {
        // A failed ASSERT_TRUE ends only this helper; the calling test goes on with the rows
        // inserted so far.
        for (const auto& r : rows)
            ASSERT_TRUE(WXSqlite::getInstance()->insertData("user_character", "chara_id, level, deck_number, leader_flag",
                                                            std::to_string(r[0]) + ", " + std::to_string(r[1]) + ", "
                                                                + std::to_string(r[2]) + ", " + std::to_string(r[3])));
    }

    // Packs slot and character into one number: slot 2 with character 3 reads 203, and the
    // leader's slot 0 leaves the bare id. This is unambiguous while character ids stay below 100.
    std::vector<int> slotsOfCharas()
    {
        std::vector<int> charas;
        for (const auto& [slot, stats] : Common::getInstance()->mUserCharaStatuses)
            charas.push_back(slot * 100 + stats.at("charaID"));
        return charas;
    }
};

// Slot 0 belongs to the leader and stays empty without one; the others count up from 1 in deck
// order. A second leader takes over slot 0 and the first drops out of the party altogether. A row
// that cannot be resolved uses up no number: with character 99 and level 9 skipped, character 4
// still gets slot 1, hence 104.
TEST_F(CommonParty, SlotRulesOfTheDeck)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rows;
        std::vector<int> slots; // slot x 100 + chara_id
    } cases[] = {
        { "empty deck", {}, {} },
        { "leader at deck position 2 of five", { { 1, 1, 1, 0 }, { 2, 1, 2, 1 }, { 3, 1, 3, 0 }, { 4, 1, 4, 0 }, { 5, 1, 5, 0 } },
          { 2, 101, 203, 304, 405 } },
        { "no leader", { { 1, 1, 1, 0 }, { 2, 1, 2, 0 } }, { 101, 202 } },
        { "two leaders: the later stays", { { 1, 1, 1, 1 }, { 2, 1, 2, 0 }, { 3, 1, 3, 1 } }, { 3, 102 } },
        { "undeployed rows stay out", { { 1, 1, 0, 0 }, { 2, 1, 1, 1 } }, { 2 } },
        { "a row without its master or level row gets no slot", { { 2, 1, 1, 1 }, { 99, 1, 2, 0 }, { 3, 9, 3, 0 }, { 4, 1, 4, 0 } },
          { 2, 104 } },
    };
    for (const Case& c : cases) {
        // The cases share one database, so the deck of the case before has to go first.
        ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_character", "id > 0"));
        deck(c.rows);
        Common::getInstance()->setUserCharaStatuses();
        EXPECT_EQ(slotsOfCharas(), c.slots) << c.name;
        EXPECT_EQ(Common::getInstance()->mUserCharaSkillBDRates.size(), c.slots.size()) << c.name;
    }
}

TEST_F(CommonParty, StatsFreshStateAndTheBasicAttack)
{
    deck({ { 3, 2, 1, 1 } });
    // user_character_id names the inserted deck row, here the first, and not chara_id 3.
    ASSERT_TRUE(WXSqlite::getInstance()->insertData("character_skill", "user_character_id, skill_id, count", "1, 1, 2"));
    auto* common = Common::getInstance();
    common->setUserCharaStatuses();
    ASSERT_EQ(common->mUserCharaStatuses.size(), 1u);
    auto& stats = common->mUserCharaStatuses[0];
    EXPECT_EQ(stats["charaID"], 3);
    EXPECT_EQ(stats["level"], 2);
    EXPECT_EQ(stats["charaIconID"], 13);
    EXPECT_EQ(stats["SSID"], 23);
    EXPECT_EQ(stats["attributeID"], 3);
    EXPECT_EQ(stats["rarity"], 3);
    EXPECT_EQ(stats["criticalRate"], 4); // 4.9 truncated
    EXPECT_EQ(stats["criticalDamage"], 150);
    EXPECT_EQ(stats["recoverySkill"], 100);
    EXPECT_FLOAT_EQ(common->mUserCharaBattleStatuses[0]["maxHP"], 160);
    // The single attack column of the level table feeds magicAttack here and physicsAttack in the
    // evolution test.
    EXPECT_FLOAT_EQ(common->mUserCharaBattleStatuses[0]["magicAttack"], 41);
    EXPECT_FLOAT_EQ(common->mUserCharaSpeeds[0]["currentSpeed"], 1.8f);
    // Entry 0 is the basic attack, which needs no character_skill row and takes its name from text
    // 59; the learned skill follows it. The values are strings, which lets a count be "∞" as well
    // as "2".
    ASSERT_EQ(common->mUserCharaSkills[0].size(), 2u);
    EXPECT_EQ(common->mUserCharaSkills[0][0].at("name"), "通常攻撃");
    EXPECT_EQ(common->mUserCharaSkills[0][0].at("count"), "∞");
    EXPECT_EQ(common->mUserCharaSkills[0][1].at("name"), "スラッシュ");
    EXPECT_EQ(common->mUserCharaSkills[0][1].at("count"), "2");
    EXPECT_EQ(common->mUserCharaSkills[0][1].at("needNum"), "3");
    EXPECT_EQ(common->mUserCharaSkillStatus[0].size(), 10u);
    EXPECT_EQ(common->mUserCharaSkillBDRates[0][11], 100);
    EXPECT_EQ(common->mUserCharaSkillBDTurns[0][1], 0);
    EXPECT_EQ(common->mUserCharaStatusResistances[0][5], 100);
    EXPECT_EQ(common->mUserCharaStatus1Source[0], -1);
    EXPECT_EQ(common->mUserCharaSkillIndex[0], 0);

    // A rebuild puts the battle's changes back.
    common->mUserCharaBattleStatuses[0]["currentHP"] = 1;
    common->mUserCharaSkillBDRates[0][1] = 130;
    common->setUserCharaStatuses();
    EXPECT_FLOAT_EQ(common->mUserCharaBattleStatuses[0]["currentHP"], 160);
    EXPECT_EQ(common->mUserCharaSkillBDRates[0][1], 100);
}

// Both members are character 2 at level 1, so any difference comes from the evolution row, which
// belongs to the first deck row alone. For HP, 150 x 1.20 gives 180, where 150.5 would give 180.6.
// Speed cut to 1 would double to 2 and not to 3.5.
TEST_F(CommonParty, EvolutionDropsTheFractionBeforeTheFactorButSpeedKeepsIt)
{
    deck({ { 2, 1, 1, 1 }, { 2, 1, 2, 0 } });
    ASSERT_TRUE(WXSqlite::getInstance()->insertData("character_evolution", "user_character_id, count", "1, 1"));
    auto* common = Common::getInstance();
    common->setUserCharaStatuses();
    // Evolved: 150.5 -> 150 x 1.20; unevolved keeps 150.5.
    EXPECT_FLOAT_EQ(common->mUserCharaBattleStatuses[0]["maxHP"], 180);
    EXPECT_FLOAT_EQ(common->mUserCharaBattleStatuses[1]["maxHP"], 150.5f);
    EXPECT_FLOAT_EQ(common->mUserCharaBattleStatuses[0]["physicsAttack"], 44);   // 40 x 1.10
    EXPECT_FLOAT_EQ(common->mUserCharaBattleStatuses[0]["physicsDefense"], 45);  // 30 x 1.50
    EXPECT_FLOAT_EQ(common->mUserCharaSpeeds[0]["speedOriginal"], 3.5f);         // 1.75 x 2.00
    EXPECT_FLOAT_EQ(common->mUserCharaSpeeds[1]["speedOriginal"], 1.75f);
    // The evolved phase's icon and animation.
    EXPECT_EQ(common->mUserCharaStatuses[0]["charaIconID"], 113);
    EXPECT_EQ(common->mUserCharaStatuses[0]["SSID"], 114);
    EXPECT_EQ(common->mUserCharaStatuses[1]["SSID"], 22);
}

// -4.9 tells truncation from rounding down, which would give -5, and 0.99 tells it from rounding
// to the nearest, which would give 1. The table changes between rebuilds, so the rate has to be
// read anew each time.
TEST_F(CommonParty, CriticalRateTruncatesTowardZero)
{
    deck({ { 1, 1, 1, 1 } });
    // The first element spells out the pair type because the bare inner braces give the compiler
    // nothing to deduce it from.
    for (const auto& [rate, expected] : { std::pair<const char*, int> { "4.9", 4 }, { "-4.9", -4 }, { "0.99", 0 } }) {
        writeCsv("rate", std::string("h\nh\n1,crit,") + rate + "\n2,critdmg,150.0\n");
        Common::getInstance()->setUserCharaStatuses();
        EXPECT_EQ(Common::getInstance()->mUserCharaStatuses[0]["criticalRate"], expected) << rate;
    }
}

} // namespace
