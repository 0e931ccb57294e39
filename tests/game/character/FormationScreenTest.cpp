// The formation screen as built: slots per party size, each level's cap and prices on the
// sample's tables, the shown stats with evolution factors and their differences, the marks,
// the evolution button and the figure of an evolved member.
#include "game/character/FormationScenario.h"

#include "sskit/SS5Player.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

namespace {

// Opens the formation screen on seeded parties and compares the nodes it builds with figures
// worked out from the tables. Fixtures insert owned characters, and where needed table rows, in
// seedMore(); the test bodies then call openFormation() and reach a member's nodes through slot(),
// which finds the list item named after the owned id. Rows and tables have to be in place before
// openFormation(), since the screen is built from them. Two suites sweep party size and level,
// while the others put contrasting members side by side in one party.
const engine::Color4B kYellow(255, 255, 0, 255);
const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kRed(255, 0, 0, 255);

// The parameter is the number of party members. Ids are not kept, because the test counts on rows
// getting ids 1, 2, 3 and so on in insertion order.
class PartySize : public FormationScenario, public ::testing::WithParamInterface<int> {
protected:
    void seedMore(const std::string&) override
    {
        // Deck numbers start at 1, and deck 1 is the leader. With parameter 0 the loop adds
        // nobody, so the outsider below gets id 1 and four empty slots must still appear.
        for (int deck = 1; deck <= GetParam(); ++deck)
            addCharacter(deck, 1, deck, deck == 1);
        // Outside the party: never shown.
        addCharacter(9, 1, 0, 0);
    }
};

TEST_P(PartySize, ShowsEveryMemberAndEmptySlotsUpToFour)
{
    openFormation();
    const int members = GetParam();
    ASSERT_NE(listView(), nullptr) << dumpTree();
    const auto& items = listView()->getItems();
    // Four is the least number of slots: 0 members give 4 items, 4 give 4, and 5 give 5 with no
    // empty slot.
    ASSERT_EQ(items.size(), static_cast<std::size_t>(std::max(members, 4)));
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        auto* slotPanel = dynamic_cast<engine::ui::Layout*>(items[i]);
        const bool member = i < members;
        EXPECT_EQ(slotPanel->getName(), member ? "member" + std::to_string(i + 1) : "emptySlot") << i;
        EXPECT_EQ(slotPanel->getBackGroundImageFile(), "frame_hensei.png");
        EXPECT_EQ(slotPanel->getContentSize().height, 360);
        // An empty slot holds only its swap button (and its background).
        EXPECT_NE(slotPanel->getChildByName("swapButton"), nullptr) << i;
        // Comparing presence with the member flag checks both directions: an occupied slot must
        // have the button and an empty one must not.
        EXPECT_EQ(slotPanel->getChildByName("levelUpButton") != nullptr, member) << i;
    }
    // The 4 does not limit the count: a party of five reads 5/4.
    EXPECT_EQ(labelText(std::string(kFormation) + "/headerBG/partyCount"),
              std::to_string(members) + "/4");
    EXPECT_EQ(labelText(std::string(kFormation) + "/headerBG/title"), "編成");
    // slot() records a failure when its item is missing, so the empty party has to skip this
    // block. The leader's slot contains both nodes, and visibility decides between them.
    if (members > 0) {
        EXPECT_TRUE(find(slot(1) + "/leaderIcon")->isVisible());
        EXPECT_FALSE(find(slot(1) + "/leaderButton")->isVisible());
    }
    if (members > 1) {
        EXPECT_FALSE(find(slot(2) + "/leaderIcon")->isVisible());
        EXPECT_TRUE(button(slot(2) + "/leaderButton")->isEnabled());
    }
}

// Nobody, exactly the minimum of four slots, and one member beyond it.
INSTANTIATE_TEST_SUITE_P(Members, PartySize, ::testing::Values(0, 4, 5));

struct LevelCase {
    int level;
    const char* levelText;
    const char* picture;
    const char* diamonds; // "" when hidden
    const char* coins;    // "" when hidden
};

class LevelOnTheSampleTables : public FormationScenario, public ::testing::WithParamInterface<LevelCase> {
protected:
    void seedMore(const std::string&) override { mId = addCharacter(1, GetParam().level, 1, 1); }
    int mId = 0;
};

// The cap is one below the next break-through, so levels 1 to 10 show 10 and levels 11 to 20 show
// 20. Standing on that cap turns the button into a break-through, which costs diamonds on top of
// the coins. Coins are the current level times 50, as in 29 * 50 = 1450.
TEST_P(LevelOnTheSampleTables, ShowsCapButtonAndPrices)
{
    // Break-throughs at 11 (3 diamonds) and 21 (5 diamonds), maximum 30, 50 coins a level.
    const LevelCase& c = GetParam();
    openFormation();
    EXPECT_EQ(text(mId, "levelText"), c.levelText);
    engine::ui::Button* levelUp = button(slot(mId) + "/levelUpButton");
    EXPECT_EQ(levelUp->getNormalFile(), c.picture);
    // Level 30 disables the button while isBright() stays true, so it refuses taps without taking
    // on its dimmed look.
    EXPECT_EQ(levelUp->isEnabled(), c.level < 30);
    EXPECT_TRUE(levelUp->isBright());
    auto* diamonds = label(slot(mId) + "/levelUpButton/diamondPrice");
    auto* coins = label(slot(mId) + "/levelUpButton/coinPrice");
    // The price labels exist even where nothing is charged, so visibility is compared and not the
    // presence of a node.
    EXPECT_EQ(diamonds->isVisible(), *c.diamonds != 0);
    EXPECT_EQ(coins->isVisible(), *c.coins != 0);
    if (*c.diamonds) {
        EXPECT_EQ(diamonds->getString(), c.diamonds);
    }
    if (*c.coins) {
        EXPECT_EQ(coins->getString(), c.coins);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelOnTheSampleTables,
    ::testing::Values(LevelCase{1, "Lv.1/10", "btn_lvup.png", "", "50"},
                      LevelCase{10, "Lv.10/10", "btn_lvbreakthrough.png", "3", "500"},
                      LevelCase{11, "Lv.11/20", "btn_lvup.png", "", "550"},
                      LevelCase{20, "Lv.20/20", "btn_lvbreakthrough.png", "5", "1000"},
                      // Above the last break-through the cap is the maximum, not 0.
                      LevelCase{21, "Lv.21/30", "btn_lvup.png", "", "1050"},
                      LevelCase{29, "Lv.29/30", "btn_lvup.png", "", "1450"},
                      LevelCase{30, "Lv.30/30", "btn_lvmax.png", "", ""}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

// Character 1 with round figures at levels 1 and 2, its first evolution 115 % (speed 110 %).
class EvolvedMember : public FormationScenario {
protected:
    // Two rows make level 2 the last one of the table. Their last four columns are HP, attack,
    // defence and speed; the evolution row holds percentages for count 1, with speed last. The
    // expected numbers in the test follow from these rows.
    void seedMore(const std::string&) override
    {
        writeCsv("chara/chara_1", {"1,1,3,0,50,70,1000,333,200,1.50", "2,0,0,0,100,90,1012,337,203,1.51"});
        writeCsv("evolution", {"1,115,115,115,110"});
        // The same character three times: evolved at level 1, plain at level 1, and plain at the
        // last level. Differences between the slots therefore come from evolution or level, not
        // from the kind.
        mEvolved = addCharacter(1, 1, 1, 1);
        evolve(mEvolved, 1);
        mPlain = addCharacter(1, 1, 2, 0);
        mTop = addCharacter(1, 2, 3, 0);
    }
    // Checks a label holding the change to the next level. Its text and colour must already be set
    // while it is hidden.
    void expectDifference(int id, const char* name, const char* expected, const engine::Color4B& colour)
    {
        auto* next = label(slot(id) + "/" + name);
        EXPECT_EQ(next->getString(), expected) << name;
        EXPECT_EQ(next->getTextColor(), colour) << name;
        EXPECT_FALSE(next->isVisible()) << name;
    }
    int mEvolved = 0;
    int mPlain = 0;
    int mTop = 0;
};

// The factored stats are 1000 * 1.15 = 1150, 333 * 1.15 = 382.95 shown as 383, 200 * 1.15 = 230
// and 1.50 * 1.10 = 1.65.
TEST_F(EvolvedMember, ShowsFactoredStatsAndTheirDifferences)
{
    openFormation();
    EXPECT_EQ(text(mEvolved, "hpText"), "1150");
    EXPECT_EQ(text(mEvolved, "attackText"), "383"); // 382.95
    EXPECT_EQ(text(mEvolved, "defenseText"), "230");
    EXPECT_EQ(text(mEvolved, "speedText"), "素早さ 1.65");
    EXPECT_EQ(label(slot(mEvolved) + "/speedText")->getOpacity(), 0);
    // The next level is not multiplied, so the evolved member shows losses; less speed is better.
    expectDifference(mEvolved, "hpTextNext", "－138", kRed);
    // Attack is 337 - 383 = -46 and defence 203 - 230 = -27, just as HP above is 1012 - 1150 =
    // -138.
    expectDifference(mEvolved, "attackTextNext", "－46", kRed);
    expectDifference(mEvolved, "defenseTextNext", "－27", kRed);
    // Speed is subtracted the other way round, current minus next: 1.65 - 1.51 = 0.14, a gain and
    // therefore yellow.
    expectDifference(mEvolved, "speedTextNext", "＋0.14", kYellow);

    // Without evolution the raw rows are compared: 1012 - 1000 = 12, 337 - 333 = 4, and for speed
    // 1.50 - 1.51 = -0.01, a loss in red.
    EXPECT_EQ(text(mPlain, "hpText"), "1000");
    EXPECT_EQ(text(mPlain, "speedText"), "素早さ 1.50");
    expectDifference(mPlain, "hpTextNext", "＋12", kYellow);
    expectDifference(mPlain, "attackTextNext", "＋4", kYellow);
    expectDifference(mPlain, "speedTextNext", "－0.01", kRed);

    // At the table's last level nothing changes.
    EXPECT_EQ(button(slot(mTop) + "/levelUpButton")->getNormalFile(), "btn_lvmax.png");
    // Zero has its own sign and colour, counting neither as gain nor as loss; speed keeps its two
    // decimals even then.
    expectDifference(mTop, "hpTextNext", "±0", kWhite);
    expectDifference(mTop, "defenseTextNext", "±0", kWhite);
    expectDifference(mTop, "speedTextNext", "±0.00", kWhite);
    EXPECT_EQ(label(slot(mTop) + "/speedTextNext")->getOpacity(), 0);
}

class EvolutionStates : public FormationScenario {
protected:
    void seedMore(const std::string&) override
    {
        // Character 1 evolves at counts 1-3 (phase 1, set 101) and 4-6 (phase 2, set 201);
        // character 3 is made one that has no evolution and no attribute.
        editCsv("chara_master", 2, 12, "0");
        // Row 2 is character 3, because editCsv() counts data rows from 0 after two leading lines.
        // Column 12, edited above, is the count at which phase 1 ends; column 5 at 0 takes away
        // the attribute mark.
        editCsv("chara_master", 2, 5, "0");
        mPhase1 = addCharacter(1, 1, 1, 1);
        evolve(mPhase1, 1);
        // Count 6 is the end of phase 2, so nothing is left to evolve and the button must read
        // MAX.
        mLast = addCharacter(1, 1, 2, 0);
        evolve(mLast, 6);
        // No character_evolution row is written for these two, and mNever must read that as count
        // 0.
        mNever = addCharacter(2, 1, 3, 0);
        mCannot = addCharacter(3, 1, 4, 0);
    }
    int mPhase1 = 0;
    int mLast = 0;
    int mNever = 0;
    int mCannot = 0;
};

TEST_F(EvolutionStates, FrameMarksFigureAndEvolutionButtonFollowTheEvolution)
{
    openFormation();
    struct Expected {
        int id;
        const char* frame;
        std::vector<std::string> marks;
        int figure;
        const char* evolution; // count text, "" for no button
        bool enabled;
        bool attribute;
    };
    // The figure is the phase's set for an evolved member, 101 or 201, and the character's own id
    // for one without evolution, 2 or 3.
    const Expected cases[] = {
        {mPhase1, "frame_hensei_evolution.png", {"icon_try.png", "icon_evolution.png"}, 101, "1", true, true},
        {mLast, "frame_hensei_evolution.png", {"icon_try.png", "icon_evolution.png", "icon_evolution.png"}, 201, "MAX",
         false, true},
        {mNever, "frame_hensei.png", {"icon_try.png", "icon_try.png"}, 2, "0", true, true},
        {mCannot, "frame_hensei.png", {"icon_try.png", "icon_try.png", "icon_try.png"}, 3, "", false, false},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string at = slot(c.id);
        EXPECT_EQ(dynamic_cast<engine::ui::Layout*>(find(at))->getBackGroundImageFile(), c.frame);
        for (std::size_t i = 0; i < c.marks.size(); ++i) {
            auto* mark = dynamic_cast<engine::Sprite*>(find(at + "/mark" + std::to_string(i)));
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->getDumpDetail(), c.marks[i]);
            EXPECT_FLOAT_EQ(mark->getScale(), 0.65f);
            // Mark 0 stands at 640 * 0.08 = 51.2 and the next ones 29 * 0.65 = 18.85 further
            // right: 70.05, then 88.9. The spacing depends on the scale, so the two have to change
            // together.
            EXPECT_NEAR(mark->getPositionX(), 640 * 0.08f + static_cast<float>(i) * 29 * 0.65f, 0.01);
        }
        // The name one past the expected list must be missing, or a surplus mark would go
        // unnoticed.
        EXPECT_EQ(tryFind(at + "/mark" + std::to_string(c.marks.size())), nullptr);
        auto* figure = dynamic_cast<ss::Player*>(find(at + "/figure"));
        EXPECT_EQ(figure->getTag(), c.figure);
        EXPECT_EQ(figure->getPlayAnimeName(), "chara" + std::to_string(c.figure) + "/stay");
        EXPECT_TRUE(figure->isFlippedX());
        EXPECT_EQ(tryFind(at + "/attributeMark") != nullptr, c.attribute);
        engine::Node* evolution = tryFind(at + "/evolutionButton");
        // Fatal on a mismatch, so a null button further down is one that was expected to be absent
        // and the loop can move on.
        ASSERT_EQ(evolution != nullptr, *c.evolution != 0);
        if (!evolution)
            continue;
        EXPECT_EQ(dynamic_cast<engine::ui::Button*>(evolution)->isEnabled(), c.enabled);
        EXPECT_TRUE(dynamic_cast<engine::ui::Button*>(evolution)->isBright());
        EXPECT_EQ(labelText(at + "/evolutionButton/countText"), c.evolution);
    }
}

// A screenshot of four members, one evolved, for review.
class FourMembers : public FormationScenario {
protected:
    void seedMore(const std::string&) override
    {
        evolve(addCharacter(1, 12, 1, 1), 2);
        addCharacter(2, 10, 2, 0);
        addCharacter(3, 30, 3, 0);
        addCharacter(4, 1, 4, 0);
        // Different amounts, so that coin and diamond labels swapped in the header would fail the
        // test.
        setWallet(12345, 67);
    }
};

TEST_F(FourMembers, ShowsTheHeaderOverTheStageBackground)
{
    openFormation();
    EXPECT_EQ(labelText(std::string(kFormation) + "/headerBG/coinBG/coin"), "12345");
    EXPECT_EQ(labelText(std::string(kFormation) + "/headerBG/diamondBG/diamond"), "67");
    // Normal stage 5's background column is "3".
    auto* background = dynamic_cast<engine::Sprite*>(find("MainSub[0]/background"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getDumpDetail(), "bg/bg_3.png");
    shot("formation");
    // Asks for two slot steps, 2 * (360 + the item margin), cut to the list's largest offset.
    scrollTo(2);
    shot("formation-scrolled");
}

} // namespace

namespace {

// A member of a kind the tables do not know, and one evolved past the evolution table.
class UnknownData : public FormationScenario {
protected:
    void seedMore(const std::string&) override
    {
        mUnknown = addCharacter(99, 3, 1, 1);
        mPastTable = addCharacter(1, 1, 2, 0);
        evolve(mPastTable, 9);
    }
    int mUnknown = 0;
    int mPastTable = 0;
};

TEST_F(UnknownData, OpensWithLoggedGapsAndNothingToBuy)
{
    // Emptied first, so that the messages found below come from opening this screen.
    clearLog();
    openFormation();
    ASSERT_EQ(listView()->getItems().size(), 4u);
    // Kind 99 is looked up as row 98, since rows count from 0.
    EXPECT_TRUE(logContains("csv: no row 98"));
    engine::ui::Button* levelUp = button(slot(mUnknown) + "/levelUpButton");
    EXPECT_FALSE(levelUp->isEnabled());
    EXPECT_EQ(levelUp->getNormalFile(), "btn_lvmax.png");
    // Past the evolution table the stats stand without factors: character 1 at level 1.
    EXPECT_TRUE(logContains("no evolution row for count 9"));
    // A missing factor row must leave the plain figure standing instead of multiplying it down to
    // 0.
    EXPECT_EQ(text(mPastTable, "hpText"), "103");
    // The unknown kind must still be able to open its detail layer.
    ASSERT_TRUE(tap(slot(mUnknown) + "/detailButton"));
    EXPECT_FALSE(findAll("CharaMoreDetailLayer").empty());
}

} // namespace
