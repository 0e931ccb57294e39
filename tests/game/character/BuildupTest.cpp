// The level-up screen reached from the formation screen's footer menu: its grid, the panel of
// a picked character, a level bought (or refused) in one transaction, and the held preview.
#include "game/character/FormationScenario.h"

#include "character/BuildupLayer.h"
#include "character/CharaGrid.h"

#include "sskit/SS5Player.h"

namespace {

// Node path from the running scene. The level-up screen hangs below the formation screen's menu,
// so it exists only after openBuildup.
constexpr const char* kBuildup = "MainSub[0]/formationLayer/menu/buildupLayer";

// Seeding reads the level and the wallet through the three virtual methods below, so a derived
// fixture changes its starting point by overriding them. The default wallet of 200 coins covers
// exactly one step from level 4, at 4 * 50 coins.
class Buildup : public FormationScenario {
protected:
    // Character 1 of the sample set: 50 coins a level, skill 6 (count 3) learned at level 5,
    // break-throughs at 11 (3 diamonds) and 21, maximum 30.
    void seedMore(const std::string&) override
    {
        mId = addCharacter(1, startLevel(), 1, 1);
        setWallet(coins(), diamonds());
        UD::saveInt("TutorialIDType2", 8);
    }
    virtual int startLevel() const { return 4; }
    virtual int coins() const { return 200; }
    virtual int diamonds() const { return 0; }

    // A failed ASSERT in a void helper leaves only the helper, so the test body runs on after it;
    // the same holds for pick.
    void openBuildup()
    {
        openFormation();
        ASSERT_TRUE(tap(std::string(kFormation) + "/menu/footer/buildupButton"));
    }
    std::string grid() const { return std::string(kBuildup) + "/BuilduplistView"; }
    // Cells sit inside the list's rows, several to a row, so each row is searched by the cell's
    // name and the hit is turned into a path that tap and labelText accept.
    std::string cell(int userCharaId) const
    {
        for (engine::ui::Widget* row : dynamic_cast<engine::ui::ListView*>(find(grid()))->getItems())
            if (engine::Node* found = row->getChildByName("chara" + std::to_string(userCharaId)))
                return engine::NodePath::pathOf(getRunningScene(), found);
        // The grid's path is returned only to give the caller a string; the test has already
        // failed by then.
        ADD_FAILURE() << "no cell for " << userCharaId;
        return grid();
    }
    void pick(int userCharaId) { ASSERT_TRUE(tap(cell(userCharaId))); }
    // Without a child name this is the path of the panel's frame itself.
    std::string panel(const std::string& child = "") const
    {
        return std::string(kBuildup) + "/frameBuildup" + (child.empty() ? "" : "/" + child);
    }
    std::string panelText(const std::string& name) const { return labelText(panel(name)); }
    int mId = 0;
};

TEST_F(Buildup, OpensEmptyOverTheGridAndFillsThePanelOnATap)
{
    // Added before the screen opens, so that the grid is built with both characters.
    const int second = addCharacter(2, 7, 0, 0);
    openBuildup();
    // Until a character is picked the panel has no level-up button at all, not merely a hidden
    // one.
    EXPECT_EQ(tryFind(panel("levelUpButton")), nullptr);
    auto* list = dynamic_cast<engine::ui::ListView*>(find(grid()));
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(labelText(cell(second) + "/level"), Common::getInstance()->formatText(34, {7}));
    shot("empty");

    // Reading the sounds also empties the record, so the check after the tap sees that tap alone.
    effects();
    pick(mId);
    EXPECT_EQ(effects(), std::vector<std::string>{"se_touch"});
    // The 10 is the cap before the break-through at 11, not the character's maximum of 30.
    EXPECT_EQ(panelText("levelText"), "Lv.4/10");
    EXPECT_EQ(panelText("hpText"), "139");
    // The gain's label is filled together with the panel but stays hidden; holding the button
    // reveals it.
    EXPECT_EQ(panelText("hpTextNext"), "＋12");
    EXPECT_FALSE(find(panel("hpTextNext"))->isVisible());
    EXPECT_EQ(button(panel("levelUpButton"))->getNormalFile(), "btn_lvup.png");
    EXPECT_EQ(labelText(panel("levelUpButton/coinPrice")), "200");
    shot("filled");

    // A second tap builds the panel anew.
    engine::Node* first = find(panel());
    pick(second);
    EXPECT_NE(find(panel()), first);
    EXPECT_EQ(panelText("levelText"), "Lv.7/10");
}

struct Purchase {
    const char* name;
    int level, coins, diamonds;
    int levelAfter, coinsAfter, diamondsAfter;
};

// The row's values go through the seeding methods, so every case starts with its own level and
// wallet before the screen is opened.
class Buying : public Buildup, public ::testing::WithParamInterface<Purchase> {
protected:
    int startLevel() const override { return GetParam().level; }
    int coins() const override { return GetParam().coins; }
    int diamonds() const override { return GetParam().diamonds; }
};

TEST_P(Buying, TakesThePriceOnlyWhenTheWalletCoversIt)
{
    const Purchase& c = GetParam();
    openBuildup();
    pick(mId);
    effects();
    ASSERT_TRUE(tap(panel("levelUpButton")));
    // A refused purchase is a row whose level stays the same; the sound, mission, banner and
    // animation checks all follow from this.
    const bool bought = c.levelAfter > c.level;
    EXPECT_EQ(levelOf(mId), c.levelAfter);
    EXPECT_EQ(wallet("coin"), c.coinsAfter);
    EXPECT_EQ(wallet("diamond"), c.diamondsAfter);
    EXPECT_EQ(value("progress", "mission", "id = 4"), bought ? 1 : 0);
    // A refusal is silent: not even the ordinary touch sound is played.
    EXPECT_EQ(effects(), bought ? std::vector<std::string>{"se_lvup"} : std::vector<std::string>{});
    // The screen's own header follows, though it lies deeper than the shared refresh looks.
    EXPECT_EQ(labelText(std::string(kBuildup) + "/headerBG/coinBG/coin"), std::to_string(c.coinsAfter));
    EXPECT_EQ(labelText(std::string(kBuildup) + "/headerBG/diamondBG/diamond"), std::to_string(c.diamondsAfter));
    EXPECT_EQ(tryFind(panel("levelUpBanner")) != nullptr, bought);
    auto* figure = dynamic_cast<ss::Player*>(find(panel("figure")));
    EXPECT_EQ(figure->getPlayAnimeName(), bought ? "chara1/win" : "chara1/stay");
}

// A step costs the current level times 50 coins, and at level 10 also 3 diamonds: 600 - 500 leaves
// 100 and 4 - 3 leaves 1. Having exactly the price is enough. When one currency falls short, by a
// diamond or by a single coin, neither may be taken.
INSTANTIATE_TEST_SUITE_P(Wallets, Buying,
    ::testing::Values(Purchase{"exactCoins", 4, 200, 0, 5, 0, 0},
                      Purchase{"breakThrough", 10, 600, 4, 11, 100, 1},
                      Purchase{"diamondShort", 10, 600, 2, 10, 600, 2},
                      Purchase{"coinShort", 10, 499, 3, 10, 499, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buildup, LearnsTheNewLevelsSkillAndLeavesThePartyStatusesOffTheHome)
{
    openBuildup();
    pick(mId);
    // A copy taken before the purchase, so the comparison below would show any rebuild of the
    // shared map.
    const auto statuses = Common::getInstance()->mUserCharaBattleStatuses;
    ASSERT_TRUE(tap(panel("levelUpButton")));
    // Reaching level 5 inserts the skill's row with its full count.
    EXPECT_EQ(value("count", "character_skill", "user_character_id = " + std::to_string(mId) + " AND skill_id = 6"), 3);
    EXPECT_EQ(panelText("levelText"), "Lv.5/10");
    // 139 plus the gain of 12 that the panel announced.
    EXPECT_EQ(panelText("hpText"), "151");
    // Only the home scene "Main" rebuilds them; this is "MainSub".
    EXPECT_EQ(Common::getInstance()->mUserCharaBattleStatuses, statuses);
    shot("after-level-up");
}

class BreakThroughLevel : public Buildup {
protected:
    // The step from 10 to 11 is the first break-through, so the button changes its picture and
    // shows a diamond price too.
    int startLevel() const override { return 10; }
};

TEST_F(BreakThroughLevel, ShowsBothPrices)
{
    openBuildup();
    pick(mId);
    EXPECT_EQ(button(panel("levelUpButton"))->getNormalFile(), "btn_lvbreakthrough.png");
    EXPECT_TRUE(find(panel("levelUpButton/diamondPrice"))->isVisible());
    EXPECT_EQ(labelText(panel("levelUpButton/diamondPrice")), "3");
    EXPECT_EQ(labelText(panel("levelUpButton/coinPrice")), "500");
}

class AtTheMaximum : public Buildup {
protected:
    int startLevel() const override { return 30; }
    // Plenty of coins, so that only the maximum level can stop the purchase.
    int coins() const override { return 100000; }
};

TEST_F(AtTheMaximum, ShowsTheMaxButtonDisabledAndBright)
{
    openBuildup();
    pick(mId);
    engine::ui::Button* levelUp = button(panel("levelUpButton"));
    EXPECT_EQ(levelUp->getNormalFile(), "btn_lvmax.png");
    EXPECT_FALSE(levelUp->isEnabled());
    // The button takes no touches but keeps its normal look instead of the greyed one.
    EXPECT_TRUE(levelUp->isBright());
    EXPECT_FALSE(find(panel("levelUpButton/coinPrice"))->isVisible());
    // A touch at the button's place must not carry the level past 30.
    tapCovered(panel("levelUpButton"));
    EXPECT_EQ(levelOf(mId), 30);
}

TEST_F(Buildup, HeldButtonShowsTheGainsAndTheReleaseBuysNothing)
{
    openBuildup();
    pick(mId);
    // The checks inside run while the button is still held; those after the call see the panel
    // once it has been released.
    hold(panel("levelUpButton"), 1.0, [&] {
        EXPECT_FALSE(find(panel("hpText"))->isVisible());
        EXPECT_TRUE(find(panel("hpTextNext"))->isVisible());
        shot("preview");
    });
    EXPECT_TRUE(find(panel("hpText"))->isVisible());
    EXPECT_FALSE(find(panel("hpTextNext"))->isVisible());
    // The wallet covers the price, so an unchanged level means that the release after a long hold
    // was not taken as a click.
    EXPECT_EQ(levelOf(mId), 4);
    EXPECT_EQ(wallet("coin"), 200);
}

// A statement of the step made to fail: the level, the skill, both currencies and the mission
// stay as they were.
class FailingWrite : public Buildup, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingWrite, LeavesEveryRowAsItWas)
{
    // The parameter completes the trigger's BEFORE clause, for example "UPDATE OF coin ON
    // user_parameter". The trigger is in place before the screen opens and aborts that one
    // statement, so whatever the same step wrote earlier has to be rolled back.
    ASSERT_TRUE(WXSqlite::getInstance()->runInTransaction("user_character", {
        std::string("CREATE TRIGGER fail BEFORE ") + GetParam() + " BEGIN SELECT RAISE(ABORT, 'refused'); END"}));
    openBuildup();
    pick(mId);
    // Drops the sound of the pick, so that the empty list below speaks for the purchase alone.
    effects();
    ASSERT_TRUE(tap(panel("levelUpButton")));
    EXPECT_EQ(levelOf(mId), 4);
    EXPECT_EQ(wallet("coin"), 200);
    EXPECT_EQ(value("progress", "mission", "id = 4"), 0);
    EXPECT_EQ(WXSqlite::getInstance()->selectData("skill_id", "character_skill", "user_character_id = " + std::to_string(mId)).size(), 0u);
    EXPECT_TRUE(effects().empty());
    // The panel must go on showing the stored level, not the one that failed to be written.
    EXPECT_EQ(panelText("levelText"), "Lv.4/10");
}

// Each value refuses another statement of the purchase. A step from level 4 costs no diamonds, yet
// refusing the diamond update must stop it too, so that column is written whatever the price.
// Cases are named by index because test names cannot hold the spaces of these strings.
INSTANTIATE_TEST_SUITE_P(Statements, FailingWrite,
    ::testing::Values("UPDATE OF level ON user_character", "INSERT ON character_skill",
                      "UPDATE OF coin ON user_parameter", "UPDATE OF diamond ON user_parameter",
                      "UPDATE ON mission"),
    [](const auto& info) { return "at" + std::to_string(info.index); });

// Character 1 with round figures at levels 1 and 2, its first evolution 115 % (speed 110 %).
class Evolved : public Buildup {
protected:
    // The tables are written first and the character is evolved last, since evolve needs the id
    // that the base seeding stores in mId.
    void seedMore(const std::string& dir) override
    {
        writeCsv("chara/chara_1", {"1,1,3,0,50,70,1000,333,200,1.50", "2,0,0,0,100,90,1012,337,203,1.51"});
        writeCsv("evolution", {"1,115,115,115,110"});
        Buildup::seedMore(dir);
        evolve(mId, 1);
    }
    // The rewritten table has rows for levels 1 and 2 only, so the step shown is from the first to
    // the second.
    int startLevel() const override { return 1; }
};

TEST_F(Evolved, GainsCompareTheNextLevelWithTheSameFactors)
{
    openBuildup();
    pick(mId);
    EXPECT_EQ(panelText("hpText"), "1150");
    // 1012 x 1.15 = 1163.8, 337 x 1.15 = 387.55, 203 x 1.15 = 233.45; speed 1.66 against 1.65.
    EXPECT_EQ(panelText("hpTextNext"), "＋14");
    EXPECT_EQ(panelText("attackTextNext"), "＋5");
    EXPECT_EQ(panelText("defenseTextNext"), "＋3");
    EXPECT_EQ(panelText("speedTextNext"), "－0.01");
    EXPECT_EQ(button(panel("evolutionButton"))->isEnabled(), true);
}

// The figures are strings because hp and factor are pasted into table rows and shown is compared
// with a label's text.
struct Factored {
    const char* hp;
    const char* factor;
    const char* shown;
};

// The panel of a character at its first evolution: whole numbers to the nearest, halves away
// from zero.
class FactoredHp : public Buildup, public ::testing::WithParamInterface<Factored> {
protected:
    void seedMore(const std::string& dir) override
    {
        writeCsv("chara/chara_1", {std::string("1,0,0,0,50,70,") + GetParam().hp + ",333,200,1.50"});
        writeCsv("evolution", {std::string("1,") + GetParam().factor + ",100,100,110"});
        Buildup::seedMore(dir);
        evolve(mId, 1);
    }
    int startLevel() const override { return 1; }
};

TEST_P(FactoredHp, RoundsToTheNearest)
{
    openBuildup();
    pick(mId);
    EXPECT_EQ(panelText("hpText"), GetParam().shown);
    EXPECT_EQ(panelText("speedText"), Common::getInstance()->formatText(9, {std::string("1.65")}));
}

// 105 at 110 percent is 115.5 and goes up to 116. 111.1 and 114.4 go down, which rules out
// rounding every fraction up.
INSTANTIATE_TEST_SUITE_P(Values, FactoredHp,
    ::testing::Values(Factored{"105", "110", "116"}, Factored{"101", "110", "111"}, Factored{"104", "110", "114"}),
    [](const auto& info) { return std::string("hp") + info.param.hp; });

TEST_F(Buildup, BackLeavesForANewHome)
{
    openBuildup();
    ASSERT_TRUE(tap(std::string(kBuildup) + "/footer/backButton"));
    // The new scene is checked only after two frames, which give the change time to happen.
    frames(2);
    EXPECT_EQ(getRunningScene()->getName(), "Main");
}

} // namespace
