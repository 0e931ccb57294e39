// A member's level-up button on the formation screen: what a tap buys and writes (and in which
// order), what stops it, the held preview, the win animation and the header in both places the
// screen can stand.
#include "game/character/FormationScenario.h"

#include "character/CharaOperationMenuLayer.h"
#include "home/Stage.h"

#include "sskit/SS5Player.h"

#include <algorithm>

namespace {

// Character 1 of the sample set: 50 coins a level, skill 6 (count 3) learned at level 5,
// break-throughs at 11 (3 diamonds) and 21.
class LevelUp : public FormationScenario {
protected:
    // The defaults make one exact purchase: level 4 costs 4 x 50 = 200 coins. The guide counter is
    // set to 8, past its last step, because at 7 a level-up would put a guide over the formation
    // and block later taps. Derived fixtures change the start by overriding the three getters.
    void seedMore(const std::string&) override
    {
        mId = addCharacter(1, startLevel(), 1, 1);
        setWallet(coins(), diamonds());
        UD::saveInt("TutorialIDType2", 8);
    }
    virtual int startLevel() const { return 4; }
    virtual int coins() const { return 200; }
    virtual int diamonds() const { return 0; }

    std::string levelUpButton() const { return slot(mId) + "/levelUpButton"; }
    // Counts rows, not the value in the count column, so a skill inserted twice shows as 2 and one
    // not held as 0.
    int skillCount(int skill) const
    {
        return static_cast<int>(WXSqlite::getInstance()
                                    ->selectData("count", "character_skill",
                                                 "user_character_id = " + std::to_string(mId) + " AND skill_id = "
                                                     + std::to_string(skill))
                                    .size());
    }
    int mId = 0;
};

// The price equals the wallet, so a comparison that demanded more than the price would fail here.
// The tap must update the database, the slot, the header and the battle data without the screen
// being reopened.
TEST_F(LevelUp, CoinsEqualToThePriceBuyOneLevelAndItsSkill)
{
    openFormation();
    // Reading the effects also empties the list, so the later check sees only what the tap played.
    effects();
    ASSERT_TRUE(tap(levelUpButton()));
    EXPECT_EQ(levelOf(mId), 5);
    EXPECT_EQ(wallet("coin"), 0);
    EXPECT_EQ(wallet("diamond"), 0);
    EXPECT_EQ(skillCount(6), 1);
    // The single row holds 3 uses, the count that character 1's skill 6 is learned with.
    EXPECT_EQ(value("count", "character_skill", "user_character_id = " + std::to_string(mId) + " AND skill_id = 6"), 3);
    EXPECT_EQ(value("progress", "mission", "id = 4"), 1);
    // Its own effect only: no "se_touch" on this button.
    EXPECT_EQ(effects(), std::vector<std::string>{"se_lvup"});

    EXPECT_EQ(text(mId, "levelText"), "Lv.5/10");
    EXPECT_EQ(text(mId, "hpText"), "151"); // 103 + 4 x 12
    // The next price follows the new level: 5 x 50 = 250.
    EXPECT_EQ(labelText(levelUpButton() + "/coinPrice"), "250");
    EXPECT_EQ(labelText(std::string(kFormation) + "/headerBG/coinBG/coin"), "0");
    // The party's battle data follows the new level.
    EXPECT_FLOAT_EQ(Common::getInstance()->mUserCharaBattleStatuses[0]["maxHP"], 151);

    auto* figure = dynamic_cast<ss::Player*>(find(slot(mId) + "/figure"));
    EXPECT_EQ(figure->getPlayAnimeName(), "chara1/win");
    EXPECT_NE(tryFind(slot(mId) + "/levelUpBanner"), nullptr);
    advance(0.6);
    EXPECT_EQ(tryFind(slot(mId) + "/levelUpBanner"), nullptr);
    // The win animation plays once, then the figure stands again.
    EXPECT_TRUE(waitFor([&] { return figure->getPlayAnimeName() == "chara1/stay"; }, 3)) << figure->getPlayAnimeName();
    // In SS5Player a loop count of 0 repeats without end, so the standing figure does not stop
    // after one pass.
    EXPECT_EQ(figure->getLoop(), 0);
    shot("after-level-up");
}

// Triggers record the order, as the final rows alone could not show it. An UPDATE OF trigger fires
// when the statement names the column, even if the value stays the same, so the diamond write is
// logged although the balance goes from 0 to 0.
TEST_F(LevelUp, WritesLevelSkillCoinsDiamondsAndMissionInThatOrder)
{
    // Every write the level-up makes, numbered as it lands.
    ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction("user_character", {
        "CREATE TABLE write_log (n INTEGER PRIMARY KEY AUTOINCREMENT, what INTEGER)",
        "CREATE TRIGGER log_level AFTER UPDATE OF level ON user_character BEGIN INSERT INTO write_log (what) VALUES (1); END",
        "CREATE TRIGGER log_skill AFTER INSERT ON character_skill BEGIN INSERT INTO write_log (what) VALUES (2); END",
        "CREATE TRIGGER log_coin AFTER UPDATE OF coin ON user_parameter BEGIN INSERT INTO write_log (what) VALUES (3); END",
        "CREATE TRIGGER log_diamond AFTER UPDATE OF diamond ON user_parameter BEGIN INSERT INTO write_log (what) VALUES (4); END",
        "CREATE TRIGGER log_mission AFTER UPDATE ON mission BEGIN INSERT INTO write_log (what) VALUES (5); END",
    }));
    openFormation();
    ASSERT_TRUE(tap(levelUpButton()));
    std::vector<int> order;
    // The condition 1 is true for every row and carries the ORDER BY into the query, so rows come
    // back in insertion order.
    for (auto& row : WXSqlite::getInstance()->selectData("n, what", "write_log", "1 ORDER BY n"))
        order.push_back(row["what"]);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The pair is coins first, diamonds second. Level 10 is the start because the next level is a
// break-through, which needs both currencies.
class ShortOfCurrency : public LevelUp, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    int startLevel() const override { return 10; }
    int coins() const override { return GetParam().first; }
    int diamonds() const override { return GetParam().second; }
};

// Each wallet has enough of one currency and one or more too few of the other, so checking or
// charging them separately would show up as a partial payment. A refused tap is silent and leaves
// the figure standing.
TEST_P(ShortOfCurrency, ChangesNothing)
{
    // Level 10 costs 500 coins and, one below the break-through at 11, 3 diamonds.
    openFormation();
    effects();
    ASSERT_TRUE(tap(levelUpButton()));
    EXPECT_EQ(levelOf(mId), 10);
    EXPECT_EQ(wallet("coin"), GetParam().first);
    EXPECT_EQ(wallet("diamond"), GetParam().second);
    EXPECT_EQ(value("progress", "mission", "id = 4"), 0);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(text(mId, "levelText"), "Lv.10/10");
    EXPECT_EQ(tryFind(slot(mId) + "/levelUpBanner"), nullptr);
    EXPECT_EQ(dynamic_cast<ss::Player*>(find(slot(mId) + "/figure"))->getPlayAnimeName(), "chara1/stay");
}

// 5000 coins with 2 diamonds is one diamond short; 499 coins with 3 diamonds is one coin short.
// The case name depends on the diamonds being 2, so a further pair needs its own name, as test
// names must be unique.
INSTANTIATE_TEST_SUITE_P(Wallets, ShortOfCurrency,
    ::testing::Values(std::make_pair(5000, 2), std::make_pair(499, 3)),
    [](const auto& info) { return info.param.second == 2 ? std::string("diamonds") : std::string("coins"); });

class BreakThrough : public LevelUp {
protected:
    int startLevel() const override { return 10; }
    int coins() const override { return 600; }
    int diamonds() const override { return 4; }
};

// The step from 10 to 11 costs 500 coins and 3 diamonds: 600 - 500 leaves 100 and 4 - 3 leaves 1.
// The cap moves from 10 to 20, and as level 12 is no break-through, the button returns to its
// plain image and hides the diamond price.
TEST_F(BreakThrough, SpendsBothAndRaisesTheCap)
{
    openFormation();
    ASSERT_TRUE(tap(levelUpButton()));
    EXPECT_EQ(levelOf(mId), 11);
    EXPECT_EQ(wallet("coin"), 100);
    EXPECT_EQ(wallet("diamond"), 1);
    EXPECT_EQ(text(mId, "levelText"), "Lv.11/20");
    EXPECT_EQ(button(levelUpButton())->getNormalFile(), "btn_lvup.png");
    EXPECT_FALSE(find(levelUpButton() + "/diamondPrice")->isVisible());
    EXPECT_EQ(labelText(std::string(kFormation) + "/headerBG/diamondBG/diamond"), "1");
}

// 29 x 50 = 1450 coins, exactly the price of the last level.
class IntoTheMaximum : public LevelUp {
protected:
    int startLevel() const override { return 29; }
    int coins() const override { return 1450; }
};

TEST_F(IntoTheMaximum, LeavesTheButtonAtMaxWithNothingMoreToGain)
{
    openFormation();
    ASSERT_TRUE(tap(levelUpButton()));
    EXPECT_EQ(levelOf(mId), 30);
    engine::ui::Button* levelUp = button(levelUpButton());
    EXPECT_EQ(levelUp->getNormalFile(), "btn_lvmax.png");
    EXPECT_FALSE(levelUp->isEnabled());
    // The button is disabled but must not be dimmed, so enabled and bright are checked separately.
    EXPECT_TRUE(levelUp->isBright());
    EXPECT_FALSE(find(levelUpButton() + "/coinPrice")->isVisible());
    EXPECT_FALSE(find(levelUpButton() + "/diamondPrice")->isVisible());
    for (const char* name : {"hpTextNext", "attackTextNext", "defenseTextNext"}) {
        EXPECT_EQ(text(mId, name), "±0") << name;
        EXPECT_EQ(label(slot(mId) + "/" + name)->getTextColor(), engine::Color4B(255, 255, 255, 255)) << name;
    }
    // Speed is shown with two decimals, so its zero gain has a different text from the other
    // three.
    EXPECT_EQ(text(mId, "speedTextNext"), "±0.00");
    // A disabled button buys nothing more.
    tapCovered(levelUpButton());
    EXPECT_EQ(levelOf(mId), 30);
}

class OwnedSkill : public LevelUp {
protected:
    // The base seeding has to run first, as it creates the member whose id the skill row uses.
    void seedMore(const std::string& dir) override
    {
        LevelUp::seedMore(dir);
        ASSERT_TRUE(WXSqlite::getInstance()->insertData("character_skill", "user_character_id, skill_id, count",
                                                        std::to_string(mId) + ", 6, 7"));
    }
};

// The level is still bought when its skill is already held. The row keeps its 7: not reset to the
// learned 3, not raised to 10, and no second row beside it.
TEST_F(OwnedSkill, IsNeitherAddedAgainNorCounted)
{
    openFormation();
    ASSERT_TRUE(tap(levelUpButton()));
    EXPECT_EQ(levelOf(mId), 5);
    EXPECT_EQ(skillCount(6), 1);
    EXPECT_EQ(value("count", "character_skill", "user_character_id = " + std::to_string(mId) + " AND skill_id = 6"), 7);
}

// Holding past one second turns the press into a preview, and letting go must then not count as a
// tap. Level and coins are therefore checked after the release, although the wallet could pay.
TEST_F(LevelUp, HeldButtonPreviewsTheNextLevelAndBuysNothing)
{
    openFormation();
    // The callback runs while the button is still down, the only time the preview labels replace
    // the current values.
    hold(levelUpButton(), 1.2, [&] {
        for (const char* name : {"hpText", "attackText", "speedText", "defenseText"}) {
            EXPECT_FALSE(find(slot(mId) + "/" + name)->isVisible()) << name;
            EXPECT_TRUE(find(slot(mId) + "/" + name + "Next")->isVisible()) << name;
        }
        EXPECT_EQ(text(mId, "hpTextNext"), "＋12");
        shot("preview");
    });
    EXPECT_TRUE(find(slot(mId) + "/hpText")->isVisible());
    EXPECT_FALSE(find(slot(mId) + "/hpTextNext")->isVisible());
    EXPECT_EQ(levelOf(mId), 4);
    EXPECT_EQ(wallet("coin"), 200);
}

// Half a second is under the threshold, so the release buys as a tap does. Waiting another second
// passes the moment the preview would have appeared, which shows that its timer did not outlive
// the press.
TEST_F(LevelUp, ReleaseBeforeASecondBuysWithoutPreview)
{
    openFormation();
    hold(levelUpButton(), 0.5, [&] { EXPECT_FALSE(find(slot(mId) + "/hpTextNext")->isVisible()); });
    EXPECT_EQ(levelOf(mId), 5);
    // The pending preview was stopped with the release.
    advance(1.0);
    EXPECT_FALSE(find(slot(mId) + "/hpTextNext")->isVisible());
}

TEST_F(LevelUp, WinThenStayAgainAfterASecondLevelUp)
{
    // Two levels cost 200 + 250 = 450 coins, more than the seeded 200. The wallet is filled before
    // the screen opens.
    setWallet(500, 0);
    openFormation();
    ASSERT_TRUE(tap(levelUpButton()));
    auto* figure = dynamic_cast<ss::Player*>(find(slot(mId) + "/figure"));
    // The figure must be standing again before the second tap; otherwise the win animation seen
    // next could still be the first one.
    ASSERT_TRUE(waitFor([&] { return figure->getPlayAnimeName() == "chara1/stay"; }, 3));
    ASSERT_TRUE(tap(levelUpButton()));
    EXPECT_EQ(figure->getPlayAnimeName(), "chara1/win");
    EXPECT_EQ(levelOf(mId), 6);
    EXPECT_TRUE(waitFor([&] { return figure->getPlayAnimeName() == "chara1/stay"; }, 3));
}

// Opened from the stage select's footer menu the formation sits below the menu, deeper than
// the currency refresh looks; its header follows all the same.
TEST_F(LevelUp, HeaderFollowsWhenNestedUnderAFooterMenu)
{
    // The formation is reached through the real menu, since its depth in the tree is what is being
    // tested.
    show([] { return Stage::createScene(); });
    ASSERT_TRUE(settledOn("Stage"));
    const std::vector<engine::Node*> menus = findAll("CharaOperationMenuLayer");
    ASSERT_FALSE(menus.empty());
    const std::string menu = engine::NodePath::pathOf(getRunningScene(), menus.back());
    ASSERT_TRUE(tap(menu + "/footer/formationButton"));
    const std::string formation = menu + "/formationLayer";
    ASSERT_NE(tryFind(formation), nullptr) << dumpTree();
    auto* view = dynamic_cast<engine::ui::ListView*>(find(formation + "/LayerColor[0]/list"));
    // The path is built from the list's first item, the only member, because this formation does
    // not stand at kFormation.
    const std::string button = engine::NodePath::pathOf(getRunningScene(), view->getItem(0)) + "/levelUpButton";
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(levelOf(mId), 5);
    // The 200 coins are all spent, so a header that missed the refresh would still show 200.
    EXPECT_EQ(labelText(formation + "/headerBG/coinBG/coin"), "0");
}

} // namespace
