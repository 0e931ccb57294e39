// The member swap screen: replace and add mode, what each writes, the refusals and the
// restore after a failed swap, and the candidate list by mode and sort.
#include "game/character/SwapScenario.h"

#include "character/CharaMoreDetailLayer.h"
#include "character/SortLayer.h"
#include "character/StatusLayer.h"

#include <algorithm>

namespace {

using Places = std::vector<std::pair<int, int>>;

// Follows one replacement from opening to the rebuilt formation: a tap on a candidate just marks
// it, and the database changes when the swap button is pressed.
TEST_F(SwapScenario, ReplaceGivesTheLastCandidateTheMembersPlaceAndRebuildsTheFormation)
{
    SwapLayer* swap = openSwap(0); // the leader's slot
    ASSERT_NE(swap, nullptr) << dumpTree();
    ASSERT_NE(find(kFormation), nullptr) << "the formation stands under the swap";
    EXPECT_EQ(swap->mMemberID, 1);
    // All places before the first tap, to show that neither the inert button nor the choosing of
    // candidates writes anything.
    const Places before = allPlaces();

    // No candidate yet: the swap button is inert, without even its sound.
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/swapButton"));
    EXPECT_EQ(effectCount("se_touch"), 0);
    EXPECT_EQ(allPlaces(), before);

    ASSERT_TRUE(tapCandidate(4));
    EXPECT_EQ(swap->mCandidateID, 4);
    ASSERT_TRUE(tapCandidate(5));
    EXPECT_EQ(swap->mCandidateID, 5);
    // One sound for each candidate tapped; the inert swap button added none.
    EXPECT_EQ(effectCount("se_touch"), 2);
    EXPECT_EQ(allPlaces(), before) << "a tap writes nothing";
    // Counts the right halves among the frame's children. A comparison adds 1 when true, so a
    // panel left over from candidate 4 would make this 2.
    int rightHalves = 0;
    for (auto* child : find(std::string(kSwap) + "/frameSwap")->getChildren())
        rightHalves += child->getName() == "frameSwapLayerRight";
    EXPECT_EQ(rightHalves, 1) << "the second candidate replaced the first";
    shot("replace");

    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/swapButton"));
    frames(1);
    // A place is the deck number and the leader flag, so (1, 1) is the leader's own and (0, 0) is
    // outside the party.
    EXPECT_EQ(placeOf(5), std::pair(1, 1)) << "the leader's place and flag";
    EXPECT_EQ(placeOf(1), std::pair(0, 0));
    EXPECT_EQ(placeOf(4), std::pair(0, 0));
    EXPECT_EQ(tryFind(kSwap), nullptr);
    // A new formation screen in the old one's place, and the newcomer levels up there.
    EXPECT_EQ(findAll("FormationLayer").size(), 1u);
    // The tag 777 marks the formation that stood under the swap. The rebuilt one has the same
    // path, so the missing tag is what tells them apart.
    EXPECT_NE(find(kFormation)->getTag(), 777) << "the old formation screen is gone";
    EXPECT_EQ(find(kFormation)->getLocalZOrder(), FormationLayer::OVERLAY_Z);
    // Shows that the new formation is usable and bound to the new member: its button raises id 5
    // from level 1 to 2.
    ASSERT_TRUE(tap(slot(5) + "/levelUpButton"));
    EXPECT_EQ(levelOf(5), 2);
}

// The candidate's row is deleted after it was chosen, so it cannot take the place. The member, who
// would otherwise be out of the party, must have its deck number back.
TEST_F(SwapScenario, AFailedSwapPutsTheMemberBack)
{
    SwapLayer* swap = openSwap(1);
    ASSERT_NE(swap, nullptr);
    ASSERT_TRUE(tapCandidate(6));
    // The candidate is sold elsewhere while the screen stands.
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_character", "id = 6"));
    // Cleared after the setup, so that the message below belongs to the swap itself.
    clearLog();
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/swapButton"));
    frames(1);
    // Slot 1 holds member 2, with deck number 2 and no leader flag, the same as before the
    // attempt.
    EXPECT_EQ(placeOf(2), std::pair(2, 0));
    EXPECT_TRUE(logContains("candidate 6 did not take member 2's place"));
    EXPECT_EQ(tryFind(kSwap), swap) << "the screen stays open";
}

// Here the member is missing, not the candidate. Without its row there is no place to hand over,
// so candidate 7 must stay outside the party and the screen stays open.
TEST_F(SwapScenario, AMemberWithoutARowSwapsNothing)
{
    SwapLayer* swap = openSwapOf(99);
    ASSERT_NE(swap, nullptr);
    const Places before = allPlaces();
    ASSERT_TRUE(tapCandidate(7));
    clearLog();
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/swapButton"));
    frames(1);
    EXPECT_EQ(allPlaces(), before);
    EXPECT_TRUE(logContains("member 99 has no row"));
    EXPECT_EQ(tryFind(kSwap), swap);
}

// Two different classes can carry the same node name, so the rebuild must find the formation by
// more than its name. The sheet is set up to be the first match for a search by name alone.
TEST_F(SwapScenario, TheRebuildLeavesAStatusSheetOfTheSameName)
{
    SwapLayer* swap = openSwap(0);
    ASSERT_NE(swap, nullptr);
    engine::Node* host = find("MainSub[0]");
    // A sheet named as the formation is, standing before it among the host's children.
    auto* sheet = StatusLayer::create();
    // The order -1 puts the sheet ahead of the formation among the host's children.
    host->addChild(sheet, -1);
    ASSERT_TRUE(tapCandidate(6));
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/swapButton"));
    frames(1);
    EXPECT_EQ(findAll("StatusLayer").size(), 1u) << "the sheet was taken for the formation";
    EXPECT_EQ(findAll("FormationLayer").size(), 1u);
    EXPECT_EQ(placeOf(6), std::pair(1, 1));
}

// Fixture with round base values for kind 7 and one evolution, so that the factors can be checked
// against plain numbers.
class EvolvedCandidate : public SwapScenario {
protected:
    void seedSwap(const std::string&) override
    {
        // Kind 7 at level 1: HP 1000, attack 200, defense 90, speed 1.50; id 7 evolved once by 110 %.
        std::vector<std::string> levels;
        // Thirty rows make 30 the highest level. HP is in column 6 and grows by 1 per level from
        // 1000, followed by attack, defense and speed, so level 1 reads 1000, 200, 90 and 1.50.
        for (int level = 1; level <= 30; ++level)
            levels.push_back(std::to_string(level) + ",0,0,0,100,50," + std::to_string(1000 + level - 1) + ",200,90,1.50");
        writeCsv("chara/chara_7", levels);
        writeCsv("evolution", { "1,110,110,110,110" });
        evolve(7, 1);
    }
    // Reads a label in one half of the frame; the first argument is the node name or index of that
    // half.
    std::string panelText(const std::string& half, const std::string& label) const
    {
        return labelText(std::string(kSwap) + "/frameSwap/" + half + "/" + label);
    }
};

// The candidate's values are multiplied by 110 percent: 1000 gives 1100, 200 gives 220, 90 gives
// 99 and 1.50 gives 1.65. The member on the left has not evolved and must show its table values
// unchanged.
TEST_F(EvolvedCandidate, PanelsShowTheStatsWithTheEvolutionFactors)
{
    ASSERT_NE(openSwap(1), nullptr); // member 2, never evolved
    ASSERT_TRUE(tapCandidate(7));
    shot("panels");
    const std::string right = "frameSwapLayerRight";
    EXPECT_EQ(panelText(right, "hp"), "1100");
    EXPECT_EQ(panelText(right, "attack"), "220");
    EXPECT_EQ(panelText(right, "defense"), "99");
    EXPECT_EQ(panelText(right, "speed"), Common::getInstance()->formatText(9, { std::string("1.65") }));
    // The speed label carries its text but is fully transparent.
    EXPECT_EQ(find(std::string(kSwap) + "/frameSwap/" + right + "/speed")->getOpacity(), 0);
    EXPECT_EQ(panelText(right, "level"), Common::getInstance()->formatText(8, { 1, std::string("30") }));
    // Rarity 2 and one evolution phase.
    EXPECT_NE(tryFind(std::string(kSwap) + "/frameSwap/" + right + "/mark2"), nullptr);
    // Marks are numbered from 0, so two for the rarity and one for the evolution end at mark2.
    EXPECT_EQ(tryFind(std::string(kSwap) + "/frameSwap/" + right + "/mark3"), nullptr);

    // The member on the left, straight from its level table.
    auto* common = Common::getInstance();
    // Row 0 is level 1 and column 6 is HP. Reading the expected value from the table keeps the
    // test independent of its numbers.
    const auto levels = common->getCSV("chara/chara_2");
    // The left half has no name of its own, so it is addressed by class and index.
    const std::string left = "Layer[0]";
    EXPECT_EQ(panelText(left, "hp"), std::to_string(common->cellInt(levels, 0, 6)));
    EXPECT_EQ(panelText(left, "name"), Common::cell(common->getCSV("chara_master"), 1, 1));

    // The info button opens the candidate's detail sheet on the swap screen's parent.
    ASSERT_TRUE(tap(std::string(kSwap) + "/frameSwap/" + right + "/infoButton"));
    // The sheet is a sibling of the swap screen and was added last, so it is the host's last
    // child.
    auto* sheet = dynamic_cast<CharaMoreDetailLayer*>(find("MainSub[0]")->getChildren().back());
    ASSERT_NE(sheet, nullptr) << dumpTree();
    EXPECT_EQ(sheet->getLocalZOrder(), FormationLayer::OVERLAY_Z);
}

// Leaves with a candidate chosen, the state in which a write on closing would show up.
TEST_F(SwapScenario, BackWritesNothing)
{
    ASSERT_NE(openSwap(2), nullptr);
    engine::Node* formation = find(kFormation);
    const Places before = allPlaces();
    ASSERT_TRUE(tapCandidate(8));
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/backButton"));
    frames(1);
    EXPECT_EQ(tryFind(kSwap), nullptr);
    EXPECT_EQ(allPlaces(), before);
    // The same node as before, not just the same path: leaving without a swap does not rebuild the
    // formation.
    EXPECT_EQ(find(kFormation), formation) << "the formation beneath stays as it was";
}

// A party given by its deck numbers, where 0 is outside the party, and the number that a newcomer
// must receive.
struct AddCase {
    const char* name;
    std::vector<int> decks; // of ids 1-3 and, when given, 4
    int expected;           // deck number of candidate 8, 0 when refused
};

// Gives GoogleTest the case name to print in failure messages.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class SwapAdd : public SwapScenario, public ::testing::WithParamInterface<AddCase> {};

// In add mode a single tap on a candidate writes its place and closes the screen, with no swap
// button in between. A party of four refuses it and leaves the screen open.
TEST_P(SwapAdd, ACandidateTakesThePlaceAfterTheLastOneInOneTap)
{
    const AddCase& c = GetParam();
    // The list index counts from 0 and the ids from 1, hence i + 1. This replaces the seeded deck
    // numbers, and a fourth entry brings id 4 into the party.
    for (std::size_t i = 0; i < c.decks.size(); ++i)
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(
            "user_character", "deck_number = " + std::to_string(c.decks[i]), "id = " + std::to_string(i + 1)));
    // Members are counted by a deck number above 0. As slots count from 0, the count is also the
    // index of the first empty slot: { 1, 3, 0 } has two members, so slot 2 is opened.
    const int members = static_cast<int>(std::count_if(c.decks.begin(), c.decks.end(), [](int d) { return d > 0; }));
    // A full party has no empty slot: the screen stands as the formation would put it.
    SwapLayer* swap = members < 4 ? openSwap(members) : openSwapOf(0);
    ASSERT_NE(swap, nullptr);
    // A successful add removes the screen; it is read once more after the tap.
    engine::RefPtr<SwapLayer> kept(swap);
    // Member id 0 is what puts the screen in add mode; the frame that compares two characters is
    // then hidden.
    EXPECT_EQ(swap->mMemberID, 0);
    EXPECT_FALSE(find(std::string(kSwap) + "/frameSwap")->isVisible());
    if (std::string(c.name) == "ThirdMember")
        shot("add");
    clearLog();
    ASSERT_TRUE(tapCandidate(8));
    frames(1);
    // The leader flag stays 0 in all cases, even for the first member of an empty party. A refused
    // candidate keeps (0, 0).
    EXPECT_EQ(placeOf(8), std::pair(c.expected, 0));
    // The screen may already be off the tree here; the reference held above keeps the object
    // alive.
    EXPECT_EQ(swap->mCandidateID, 0) << "add mode chooses no candidate";
    if (c.expected == 0) {
        EXPECT_TRUE(logContains("the party already has 4 members"));
        EXPECT_EQ(tryFind(kSwap), swap);
    } else {
        EXPECT_EQ(tryFind(kSwap), nullptr);
        EXPECT_EQ(findAll("FormationLayer").size(), 1u);
        EXPECT_NE(tryFind(slot(8)), nullptr) << "the new formation shows the newcomer";
    }
}

// The new number is the largest one plus 1, not the count plus 1: { 1, 3, 0 } gives 4 and { 1, 2,
// 4 } gives 5. The limit goes by the count, so 5 is allowed for a fourth member while a fifth
// member is refused.
INSTANTIATE_TEST_SUITE_P(Parties, SwapAdd,
                         ::testing::Values(AddCase { "ThirdMember", { 1, 2, 3 }, 4 },
                                           // n + 1 would give 3 again.
                                           AddCase { "AGapInTheNumbers", { 1, 3, 0 }, 4 },
                                           AddCase { "AfterTheLargest", { 1, 2, 4 }, 5 },
                                           AddCase { "AnEmptyParty", { 0, 0, 0 }, 1 },
                                           AddCase { "FourAreRefused", { 1, 2, 3, 4 }, 0 }),
                         [](const auto& info) { return std::string(info.param.name); });

// Add mode has no comparison frame, so its list is taller and starts higher. Both lists end at the
// same line, since 0.92 - 0.73 and 0.65 - 0.46 are both 0.19 of the height.
TEST_F(SwapScenario, ListSizeAndPlaceFollowTheMode)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    struct Case {
        // A slot index for opening the screen, not a member id: slot 3 is empty and slot 1 holds
        // member 2.
        int member;
        float height, top;
    } cases[] = { { 3, 0.73f, 0.92f }, { 1, 0.46f, 0.65f } }; // the empty slot, member 2's slot
    for (const Case& c : cases) {
        ASSERT_NE(openSwap(c.member), nullptr);
        auto* list = candidates();
        ASSERT_NE(list, nullptr);
        EXPECT_FLOAT_EQ(list->getContentSize().height, visible.height * c.height) << c.member;
        EXPECT_FLOAT_EQ(list->getPositionY(), visible.height * c.top) << c.member;
        EXPECT_EQ(list->getAnchorPoint(), engine::Vec2(0.5f, 1)) << c.member;
        // Five candidates: a row of four and one in the first column.
        EXPECT_EQ(listedIds(), (std::vector<std::vector<int>> { { 4, 5, 6, 7 }, { 8 } }));
        // The fifth candidate starts the second row, so it must stand at the x position of the
        // first column.
        auto* last = list->getItem(1)->getChildByName("candidate8");
        EXPECT_FLOAT_EQ(last->getPositionX(), visible.width * 0.15f);
    }
}

// Opens the screen anew for no sort key and for each of the ten keys. The key is saved before
// opening, because the list is built when the screen is made.
TEST_F(SwapScenario, MembersAreNeverListedWhateverTheSort)
{
    for (int sortId = 0; sortId <= 10; ++sortId) {
        UD::saveInt("SortID", sortId);
        ASSERT_NE(openSwap(0), nullptr);
        std::vector<int> ids;
        for (const auto& row : listedIds())
            ids.insert(ids.end(), row.begin(), row.end());
        // The order differs between sort keys, so the ids are sorted here and just the membership
        // of the list is compared.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int> { 4, 5, 6, 7, 8 })) << "SortID " << sortId;
    }
}

// Sorts and filters through the real popup while a candidate is chosen. The list is rebuilt each
// time the popup closes, but the choice and its panel on the right survive.
TEST_F(SwapScenario, TheSortPopupRebuildsTheListAndKeepsTheChoice)
{
    SwapLayer* swap = openSwap(0);
    ASSERT_NE(swap, nullptr);
    ASSERT_TRUE(tapCandidate(4));
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/sortButton"));
    const std::string panel = std::string(kSwap) + "/SortLayer[0]/touchCatcher/panel/";
    ASSERT_NE(tryFind(panel + "sort1"), nullptr) << dumpTree();
    shot("sort");
    ASSERT_TRUE(tap(panel + "sort1"));
    frames(1);
    EXPECT_EQ(tryFind(std::string(kSwap) + "/SortLayer[0]"), nullptr);
    // Key 1 sorts by id descending, and the rows still hold four candidates each, so id 4 moves to
    // the second row.
    EXPECT_EQ(listedIds(), (std::vector<std::vector<int>> { { 8, 7, 6, 5 }, { 4 } }));
    EXPECT_EQ(swap->mCandidateID, 4) << "a rebuild keeps the chosen candidate";
    EXPECT_NE(tryFind(std::string(kSwap) + "/frameSwap/frameSwapLayerRight"), nullptr);

    // A filter that no candidate matches empties the list; another fills it again.
    const int darkKinds = 5; // kinds 5 and 10 are dark; only 5 is a candidate
    // With id 5 gone, no candidate has the dark attribute, so filtering by it must give an empty
    // list.
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_character", "id = 5"));
    // The empty result comes first, so the second round also shows that a list can be filled again
    // after being emptied.
    for (int attribute : { darkKinds, 1 }) {
        ASSERT_TRUE(tap(std::string(kSwap) + "/footer/sortButton"));
        ASSERT_TRUE(tap(panel + "attribute" + std::to_string(attribute)));
        // A touch beside the panel; an attribute is saved when the popup is closed this way, not
        // when its button is tapped.
        tapAt(60, 300);
        frames(1);
        EXPECT_EQ(tryFind(std::string(kSwap) + "/SortLayer[0]"), nullptr);
        EXPECT_EQ(UD::loadInt("SortAttribute"), attribute);
        if (attribute == darkKinds)
            EXPECT_TRUE(listedIds().empty());
        else
            EXPECT_FALSE(listedIds().empty());
        // Clear the filter for the next round.
        ASSERT_TRUE(tap(std::string(kSwap) + "/footer/sortButton"));
        // Tapping the chosen attribute again clears it, and the touch outside then saves the
        // cleared filter.
        ASSERT_TRUE(tap(panel + "attribute" + std::to_string(attribute)));
        tapAt(60, 300);
        frames(1);
    }
}

} // namespace
