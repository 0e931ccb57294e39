// Deaths on the older battle screen: a fallen member stays hidden under its lost icon, a fallen
// enemy goes with its bars and target, every story kill counts and rolls for an item whose box
// the ending waits for; and the ability names over every combatant at the start.
#include "game/battle/BattleEndingScenario.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "sskit/Player.h"

namespace {

class BattleKills : public BattleEndingScenario {
protected:
    // Stage 2 of the normal list: item 1 ("勇者の剣", rate 10, 500 coins when owned) drops there.
    void openStageTwo() { ASSERT_NE(openHeld(Battle::MODE_STAGE, 1, 2), nullptr); }
    bool hasChild(const std::string& name) const { return mBattle->getChildByName(name) != nullptr; }
};

TEST_F(BattleKills, AFallenMemberStaysHiddenUnderItsLostIconAndAFallenEnemyGoes)
{
    ASSERT_NE(openHeld(Battle::MODE_STAGE), nullptr);
    const engine::Vec2 member = find("Battle[0]/#1")->getPosition();
    const int memberZ = find("Battle[0]/#1")->getLocalZOrder();
    const engine::Vec2 enemy = find("Battle[0]/#51")->getPosition();
    tapAt(enemy.x, enemy.y);
    frames(1);
    ASSERT_EQ(mBattle->mTargetEnemyIndex, 1);

    hit(Battle::SIDE_PARTY, 1);
    hit(Battle::SIDE_ENEMY, 1);
    EXPECT_EQ(mBattle->mTargetEnemyIndex, -1) << "the target goes with its HP";
    EXPECT_EQ(tryFind("Battle[0]/#122"), nullptr);
    EXPECT_EQ(tryFind("Battle[0]/#51"), nullptr);
    EXPECT_NE(tryFind("Battle[0]/#6"), nullptr) << "the body waits for its bar to empty";
    advance(1.1);

    // The member: hidden with its bars, not removed; the burst, then the lost icon in its place.
    for (int tag : { 1, Battle::TAG_HP_BAR + 1, Battle::TAG_GAUGE + 1 }) {
        ASSERT_NE(mBattle->getChildByTag(tag), nullptr) << tag;
        EXPECT_FALSE(mBattle->getChildByTag(tag)->isVisible()) << tag;
    }
    EXPECT_NE(mBattle->getChildByTag(Battle::TAG_PARTY_BURST + 1), nullptr);
    // The enemy: body, HP bar and gauge gone; its burst leaves nothing behind.
    for (int tag : { 6, 21, 26 })
        EXPECT_EQ(mBattle->getChildByTag(tag), nullptr) << tag;
    EXPECT_NE(mBattle->getChildByTag(Battle::TAG_ENEMY_BURST + 1), nullptr);
    ASSERT_TRUE(waitFor([&] { return !mBattle->getChildByTag(Battle::TAG_PARTY_BURST + 1); }, 3));
    auto* lost = dynamic_cast<engine::Sprite*>(mBattle->getChildByTag(Battle::TAG_LOST + 1));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getDumpDetail(), "icon_lost.png");
    EXPECT_EQ(lost->getPosition(), member);
    EXPECT_EQ(lost->getLocalZOrder(), memberZ);
    ASSERT_TRUE(waitFor([&] { return !mBattle->getChildByTag(Battle::TAG_ENEMY_BURST + 1); }, 3));
    for (int tag = Battle::TAG_LOST; tag < Battle::TAG_LOST + Battle::PLACES; ++tag)
        EXPECT_EQ(mBattle->getChildByTag(tag) != nullptr, tag == Battle::TAG_LOST + 1) << tag;
    shot("fallen-member");

    // Both sides still stand: the battle goes on, and the fallen take no more hits or heals.
    EXPECT_TRUE(mBattle->mIconShowFlag);
    EXPECT_EQ(mBattle->getChildByTag(Battle::TAG_DEFEAT_BOX), nullptr);
    mBattle->changeHP(Battle::SIDE_PARTY, 1, 0, 50);
    EXPECT_FLOAT_EQ(Common::getInstance()->mUserCharaBattleStatuses[1]["currentHP"], 0);
}

struct ItemCase {
    const char* name;
    bool owned; // item 1 is owned before the kill
    bool refused; // its row cannot be written
    uint32_t roll; // the % 100 draw against its rate 10
    bool box;
    friend void PrintTo(const ItemCase& c, std::ostream* out) { *out << c.name; }
};

class BattleItemDrop : public BattleKills, public ::testing::WithParamInterface<ItemCase> { };

TEST_P(BattleItemDrop, AStoryKillCountsAndRollsForAnItem)
{
    const ItemCase& c = GetParam();
    if (c.owned) {
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("item", "id, level", "1, 0"));
    }
    openStageTwo();
    auto* common = Common::getInstance();
    if (c.refused)
        refuseWrites("item", "INSERT");
    const int kills = mission(1);
    const int items = mission(3);
    const int coins = value("coin", "user_parameter", "id = 1");
    const engine::Vec2 body = find("Battle[0]/#6")->getPosition();

    hit(Battle::SIDE_ENEMY, 1);
    mDraws = { 0, c.roll }; // the item's pick among the stage's one, then the roll
    advance(1.1);
    EXPECT_EQ(mission(1), kills + 1) << c.name;
    EXPECT_EQ(mission(3), items + (c.box && !c.owned ? 1 : 0)) << c.name;
    EXPECT_EQ(value("count(*)", "item", "id = 1"), c.owned || c.box ? 1 : 0) << c.name;
    EXPECT_EQ(value("coin", "user_parameter", "id = 1"), coins + (c.box && c.owned ? 500 : 0)) << c.name;
    EXPECT_EQ(mBattle->mItemDropDoing, c.box) << c.name;
    auto* box = dynamic_cast<ss::Player*>(mBattle->getChildByTag(DropBox::TAG_ITEM + 1));
    ASSERT_EQ(box != nullptr, c.box) << c.name;
    if (!c.box)
        return;
    EXPECT_EQ(box->getPosition(), body);
    ASSERT_TRUE(waitFor([&] { return hasChild("dropItem") && mBattle->getChildByName("dropItem")->isVisible(); }, 5))
        << "the box never opened";
    shot(std::string("item-") + c.name);
    const std::string name = common->getCSV("item_master")[0][1];
    const std::string line = c.owned ? common->formatText(61, { name, "500" }) : common->formatText(25, { name });
    ASSERT_TRUE(waitFor([&] { return comment() == line; }, 4)) << c.name;
    EXPECT_FLOAT_EQ(newestComment()->getPositionY(), visibleHeight() * 0.9f);
    ASSERT_TRUE(waitFor([&] { return !mBattle->mItemDropDoing; }, 3));
    EXPECT_EQ(mBattle->getChildByTag(DropBox::TAG_ITEM + 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Items, BattleItemDrop,
    ::testing::Values(ItemCase { "new", false, false, 9, true }, ItemCase { "owned", true, false, 0, true },
        ItemCase { "missed", false, false, 10, false }, ItemCase { "refused", false, true, 0, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleKills, TheVictoryWaitsForTheLastKillsItemBox)
{
    openStageTwo();
    // A replay: the victory goes straight to the stage select.
    ASSERT_TRUE(WXSqlite::getInstance()->insertData("stage_normal", "id, progress", "3, 0"));
    sounds();
    hit(Battle::SIDE_ENEMY, 1);
    hit(Battle::SIDE_ENEMY, 0);
    mDraws = { 0, 0, 0, 99 }; // the first kill's item drops, the second's does not
    advance(1.1);
    ASSERT_TRUE(mBattle->mItemDropDoing);
    EXPECT_EQ(countOf(sounds(), "se_vs_win"), 0) << "not while the box plays";
    EXPECT_TRUE(mBattle->mIconShowFlag);
    ASSERT_TRUE(waitFor([&] { return !mBattle->mItemDropDoing; }, 4));
    advance(0.55);
    EXPECT_EQ(countOf(sounds(), "se_vs_win"), 1) << "at the next try, 0.5 s at most after the box opened";
    EXPECT_EQ(comment(), Common::getInstance()->getText(33));
    ASSERT_TRUE(waitForLayer("Stage", 4));
}

TEST_F(BattleKills, TwoKillsOfOneMoveWinOnlyWithTheLaterKillStep)
{
    ASSERT_NE(openHeld(Battle::MODE_STAGE), nullptr);
    const int kills0 = mission(1);
    // Enemy 0's bar at 10 %, enemy 1's full: one blow on both empties them 0.9 s apart.
    for (auto& [index, stats] : mBattle->mEnemyCharaBattleStatuses)
        stats["maxHP"] = stats["currentHP"] = 100;
    hit(Battle::SIDE_ENEMY, 0, 90);
    advance(1.0);
    sounds();
    killEnemies();
    ASSERT_TRUE(waitFor([&] { return tryFind("Battle[0]/#5") == nullptr; }, 0.5)) << "enemy 0 never fell";
    ASSERT_NE(tryFind("Battle[0]/#6"), nullptr) << "the kills must come at different moments";
    EXPECT_TRUE(mBattle->mIconShowFlag) << "enemy 1's kill step is still to come";
    EXPECT_EQ(countOf(sounds(), "se_vs_win"), 0);
    bool early = false;
    ASSERT_TRUE(waitFor([&] {
        early = early || (!mBattle->mIconShowFlag && tryFind("Battle[0]/#6") != nullptr);
        return !mBattle->mIconShowFlag;
    }, 2)) << "no victory";
    EXPECT_FALSE(early) << "the victory came before the last kill step";
    EXPECT_EQ(mission(1), kills0 + 2);
    EXPECT_EQ(countOf(sounds(), "se_vs_win"), 1);
}

TEST_F(BattleKills, EveryCombatantsAbilitiesRiseBesideItAndTheFooterSlotStands)
{
    mDraws = { 0, 0, 0, 0, 0, 5 }; // the drawn enemy: chara 6 at level 3
    ASSERT_NE(open(Battle::MODE_STAGE), nullptr);
    auto* common = Common::getInstance();
    const Common::Table abilities = common->getCSV("ability_master");
    // Each member's one ability of level 3; the boss (chara 8) and the drawn chara 6 one each.
    const struct {
        int tag;
        int ability;
        const char* icon;
    } expected[] = {
        { 0, 1, "buff/icon_buff_1.png" },
        { 1, 2, "buff/icon_buff_2.png" },
        { 2, 3, "buff/icon_buff_5.png" },
        { 3, 4, "buff/icon_status_1.png" },
        { 5, 8, nullptr },
        { 6, 6, "buff/icon_buff_8.png" },
    };
    std::map<int, engine::Node*> banners; // by the tag of the body they stand beside
    for (auto* child : mBattle->getChildren())
        if (child->getName() == "abilityName")
            for (const auto& e : expected)
                if (child->getPosition() == mBattle->getChildByTag(e.tag)->getPosition() + engine::Vec2(-120, 40))
                    banners[e.tag] = child;
    ASSERT_EQ(banners.size(), 6u) << dumpTree();
    for (const auto& e : expected) {
        engine::Node* banner = banners[e.tag];
        EXPECT_EQ(banner->getLocalZOrder(), 100);
        EXPECT_EQ(static_cast<engine::Label*>(banner->getChildByName("name"))->getString(), abilities[e.ability - 1][1])
            << e.tag;
        if (e.icon) {
            EXPECT_EQ(banner->getChildByName("icon")->getDumpDetail(), e.icon) << e.tag;
        }
    }
    advance(0.1);
    shot("ability-names");
    advance(1.5);
    for (auto* child : mBattle->getChildren())
        EXPECT_NE(child->getName(), "abilityName") << "each goes 1.0 s after it shows";

    auto* ad = mBattle->getChildByTag(Battle::TAG_AD);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getLocalZOrder(), 108);
}

} // namespace
