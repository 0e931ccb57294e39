// Items and abilities on the older battle screen: whom a row reaches, and the owned items and
// learned abilities of both sides applied once the line-ups stand.
#include "game/battle/BattleScenario.h"
#include "game/battle/OwnValueStage.h"
#include "game/battle/RulesSupport.h"

#include "battle/Modifier.h"

namespace {

using Side = std::map<int, std::map<std::string, int>>;

// Three enemies at keys 0, 2 and 3 (one down earlier), attributes 1, 3, 1.
const Side kSide = { { 0, { { "attributeID", 1 } } }, { 2, { { "attributeID", 3 } } }, { 3, { { "attributeID", 1 } } } };

struct TargetCase {
    const char* what;
    int kind;
    int holder;
    int attribute;
    std::vector<uint32_t> draws;
    std::vector<int> reached;
};

TEST(BattleModifierTargets, KindAttributeAndDrawDecideWhoIsReached)
{
    const TargetCase cases[] = {
        { "the holder itself", 0, 2, 0, {}, { 2 } },
        { "an item has no holder", 0, -1, 0, {}, {} },
        { "one drawn, by position among the keys", 1, -1, 0, { 4 }, { 2 } },
        { "one of the own side drawn", 3, 0, 0, { 2 }, { 3 } },
        { "every one", 2, -1, 0, {}, { 0, 2, 3 } },
        { "every one of the attribute", 4, 0, 1, {}, { 0, 3 } },
        { "the drawn one of another attribute leaves nobody", 1, -1, 1, { 1 }, {} },
        { "the drawn one of the attribute", 1, -1, 3, { 1 }, { 2 } },
        { "an unknown kind reaches nobody", 5, 0, 0, {}, {} },
    };
    for (const TargetCase& c : cases) {
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(Modifier::targets(kSide, c.kind, c.holder, c.attribute), c.reached) << c.what;
    }
    ScriptedDraws none({});
    EXPECT_TRUE(Modifier::targets({}, 1, -1, 0).empty()) << "no draw from an empty side";
}

// What the modifiers compute: a percent of a float in double precision.
float percentOf(float value, int percent)
{
    return static_cast<float>(static_cast<double>(value) * (percent * 0.01));
}

class BattleModifiers : public BattleScenario {
protected:
    void seed(const std::string& dir) override
    {
        BattleScenario::seed(dir);
        writeOwnValueStageOne(dir);
    }
};

TEST_F(BattleModifiers, OwnedItemsThenLearnedAbilitiesChangeBothSides)
{
    // The hero's sword (+5 % party attack) and the cursed doll (-5 % enemy attack).
    for (const char* id : { "1", "5" })
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("item", "id, level", std::string(id) + ", 1"));
    mDraws = { 0, 0, 0, 0, 0, 5 }; // the drawn enemy: chara 6, fire, level 3
    ASSERT_NE(open(Battle::MODE_STAGE), nullptr);
    auto* common = Common::getInstance();
    const auto party = common->mUserCharaBattleStatuses;
    const auto resistances = common->mUserCharaStatusResistances;
    common->setUserCharaStatuses(); // the members' own values, nothing applied
    const auto& base = common->mUserCharaBattleStatuses;

    // Leader (chara 1): the sword, then its own +10 % attack.
    EXPECT_FLOAT_EQ(party.at(0).at("physicsAttack"), percentOf(percentOf(base.at(0).at("physicsAttack"), 105), 110));
    // Chara 2: the sword only on attack, its own +10 % on defense.
    EXPECT_FLOAT_EQ(party.at(1).at("physicsAttack"), percentOf(base.at(1).at("physicsAttack"), 105));
    EXPECT_FLOAT_EQ(party.at(1).at("physicsDefense"), percentOf(base.at(1).at("physicsDefense"), 110));
    // Chara 4's poison resistance reaches the whole party.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(resistances.at(slot).at(1), 130) << slot;

    // Enemies: the doll on both; chara 8's fire blessing only on the fire one, which also
    // raises its own max HP at full HP.
    const Common::Table boss = common->getCSV("chara/chara_8");
    const Common::Table fire = common->getCSV("chara/chara_6");
    auto& enemies = mBattle->mEnemyCharaBattleStatuses;
    EXPECT_FLOAT_EQ(enemies[0]["physicsAttack"], percentOf(common->cellFloat(boss, 5, 7), 95));
    EXPECT_FLOAT_EQ(enemies[1]["physicsAttack"], percentOf(percentOf(common->cellFloat(fire, 2, 7), 95), 115));
    EXPECT_FLOAT_EQ(enemies[1]["maxHP"], percentOf(common->cellFloat(fire, 2, 6), 110));
    EXPECT_FLOAT_EQ(enemies[1]["currentHP"], enemies[1]["maxHP"]);
    EXPECT_FLOAT_EQ(enemies[0]["maxHP"], 460) << "the boss has no HP ability";
}

} // namespace
