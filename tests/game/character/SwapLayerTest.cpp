// The member swap screen: replace and add mode, what each writes, the refusals and the
// restore after a failed swap, and the candidate list by mode and sort.
#include "game/character/SwapScenario.h"

#include "character/SortLayer.h"

namespace {

using Places = std::vector<std::pair<int, int>>;

TEST_F(SwapScenario, ReplaceGivesTheLastCandidateTheMembersPlace)
{
    SwapLayer* swap = openSwap(1);
    ASSERT_NE(swap, nullptr) << dumpTree();
    const Places before = allPlaces();

    // No candidate yet: the swap button is inert, without even its sound.
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/swapButton"));
    EXPECT_EQ(effectCount("se_touch"), 0);
    EXPECT_EQ(allPlaces(), before);

    ASSERT_TRUE(tapCandidate(4));
    EXPECT_EQ(swap->mCandidateID, 4);
    ASSERT_TRUE(tapCandidate(5));
    EXPECT_EQ(swap->mCandidateID, 5);
    EXPECT_EQ(effectCount("se_touch"), 2);
    EXPECT_EQ(allPlaces(), before) << "a tap writes nothing";
    int rightHalves = 0;
    for (auto* child : find(std::string(kSwap) + "/frameSwap")->getChildren())
        rightHalves += child->getName() == "frameSwapLayerRight";
    EXPECT_EQ(rightHalves, 1) << "the second candidate replaced the first";
    shot("replace");

    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/swapButton"));
    frames(1);
    EXPECT_EQ(placeOf(5), std::pair(1, 1)) << "the leader's place and flag";
    EXPECT_EQ(placeOf(1), std::pair(0, 0));
    EXPECT_EQ(placeOf(4), std::pair(0, 0));
    EXPECT_EQ(tryFind(kSwap), nullptr);
}

TEST_F(SwapScenario, AFailedSwapPutsTheMemberBack)
{
    SwapLayer* swap = openSwap(2);
    ASSERT_TRUE(tapCandidate(6));
    // The candidate is sold elsewhere while the screen stands.
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_character", "id = 6"));
    clearLog();
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/swapButton"));
    frames(1);
    EXPECT_EQ(placeOf(2), std::pair(2, 0));
    EXPECT_TRUE(logContains("candidate 6 did not take member 2's place"));
    EXPECT_EQ(tryFind(kSwap), swap) << "the screen stays open";
}

TEST_F(SwapScenario, AMemberWithoutARowSwapsNothing)
{
    SwapLayer* swap = openSwap(99);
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

TEST_F(SwapScenario, BackWritesNothing)
{
    openSwap(3);
    const Places before = allPlaces();
    ASSERT_TRUE(tapCandidate(8));
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/backButton"));
    frames(1);
    EXPECT_EQ(tryFind(kSwap), nullptr);
    EXPECT_EQ(allPlaces(), before);
}

struct AddCase {
    const char* name;
    std::vector<int> decks; // of ids 1-3 and, when given, 4
    int expected;           // deck number of candidate 8, 0 when refused
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class SwapAdd : public SwapScenario, public ::testing::WithParamInterface<AddCase> {};

TEST_P(SwapAdd, ACandidateTakesThePlaceAfterTheLastOneInOneTap)
{
    const AddCase& c = GetParam();
    for (std::size_t i = 0; i < c.decks.size(); ++i)
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(
            "user_character", "deck_number = " + std::to_string(c.decks[i]), "id = " + std::to_string(i + 1)));
    SwapLayer* swap = openSwap(0);
    ASSERT_NE(swap, nullptr);
    EXPECT_FALSE(find(std::string(kSwap) + "/frameSwap")->isVisible());
    if (std::string(c.name) == "ThirdMember")
        shot("add");
    clearLog();
    ASSERT_TRUE(tapCandidate(8));
    frames(1);
    EXPECT_EQ(placeOf(8), std::pair(c.expected, 0));
    EXPECT_EQ(swap->mCandidateID, 0) << "add mode chooses no candidate";
    if (c.expected == 0) {
        EXPECT_TRUE(logContains("the party already has 4 members"));
        EXPECT_EQ(tryFind(kSwap), swap);
    } else {
        EXPECT_EQ(tryFind(kSwap), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Parties, SwapAdd,
                         ::testing::Values(AddCase { "ThirdMember", { 1, 2, 3 }, 4 },
                                           // n + 1 would give 3 again.
                                           AddCase { "AGapInTheNumbers", { 1, 3, 0 }, 4 },
                                           AddCase { "AfterTheLargest", { 1, 2, 4 }, 5 },
                                           AddCase { "AnEmptyParty", { 0, 0, 0 }, 1 },
                                           AddCase { "FourAreRefused", { 1, 2, 3, 4 }, 0 }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwapScenario, ListSizeAndPlaceFollowTheMode)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    struct Case {
        int member;
        float height, top;
    } cases[] = { { 0, 0.73f, 0.92f }, { 2, 0.46f, 0.65f } };
    for (const Case& c : cases) {
        openSwap(c.member);
        auto* list = candidates();
        ASSERT_NE(list, nullptr);
        EXPECT_FLOAT_EQ(list->getContentSize().height, visible.height * c.height) << c.member;
        EXPECT_FLOAT_EQ(list->getPositionY(), visible.height * c.top) << c.member;
        EXPECT_EQ(list->getAnchorPoint(), engine::Vec2(0.5f, 1)) << c.member;
        // Five candidates: a row of four and one in the first column.
        EXPECT_EQ(listedIds(), (std::vector<std::vector<int>> { { 4, 5, 6, 7 }, { 8 } }));
        auto* last = list->getItem(1)->getChildByName("candidate8");
        EXPECT_FLOAT_EQ(last->getPositionX(), visible.width * 0.15f);
    }
}

TEST_F(SwapScenario, MembersAreNeverListedWhateverTheSort)
{
    for (int sortId = 0; sortId <= 10; ++sortId) {
        UD::saveInt("SortID", sortId);
        openSwap(1);
        std::vector<int> ids;
        for (const auto& row : listedIds())
            ids.insert(ids.end(), row.begin(), row.end());
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int> { 4, 5, 6, 7, 8 })) << "SortID " << sortId;
    }
}

TEST_F(SwapScenario, TheSortPopupRebuildsTheListAndKeepsTheChoice)
{
    SwapLayer* swap = openSwap(1);
    ASSERT_TRUE(tapCandidate(4));
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/sortButton"));
    const std::string panel = std::string(kSwap) + "/SortLayer[0]/touchCatcher/panel/";
    ASSERT_NE(tryFind(panel + "sort1"), nullptr) << dumpTree();
    shot("sort");
    ASSERT_TRUE(tap(panel + "sort1"));
    frames(1);
    EXPECT_EQ(tryFind(std::string(kSwap) + "/SortLayer[0]"), nullptr);
    EXPECT_EQ(listedIds(), (std::vector<std::vector<int>> { { 8, 7, 6, 5 }, { 4 } }));
    EXPECT_EQ(swap->mCandidateID, 4) << "a rebuild keeps the chosen candidate";
    EXPECT_NE(tryFind(std::string(kSwap) + "/frameSwap/frameSwapLayerRight"), nullptr);

    // A filter that no candidate matches empties the list; another fills it again.
    const int darkKinds = 5; // kinds 5 and 10 are dark; only 5 is a candidate
    ASSERT_TRUE(WXSqlite::getInstance()->deleteData("user_character", "id = 5"));
    for (int attribute : { darkKinds, 1 }) {
        ASSERT_TRUE(tap(std::string(kSwap) + "/footer/sortButton"));
        ASSERT_TRUE(tap(panel + "attribute" + std::to_string(attribute)));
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
        ASSERT_TRUE(tap(panel + "attribute" + std::to_string(attribute)));
        tapAt(60, 300);
        frames(1);
    }
}

} // namespace
