// The member swap on the player's road: from the home screen into the formation, a member
// replaced by the second of two candidates tapped, the rebuilt formation's level-up on the
// newcomer, then an empty place filled in one tap.
#include "game/character/SwapScenario.h"

#include "home/Main.h"

namespace {

class SwapRoad : public SwapScenario {
protected:
    std::vector<std::string> slotNames() const
    {
        std::vector<std::string> names;
        for (auto* entry : listView()->getItems())
            names.push_back(entry->getName());
        return names;
    }
};

TEST_F(SwapRoad, FromHomeAMemberIsReplacedAndAnEmptyPlaceFilled)
{
    show([] { return Main::createScene(); });
    ASSERT_TRUE(tap("Main[0]/changeButton"));
    ASSERT_TRUE(settledOn("MainSub"));

    // Member 2 (deck 2) makes way for B (5) after A (4) was looked at.
    ASSERT_TRUE(tap(slot(2) + "/swapButton"));
    ASSERT_NE(tryFind(kSwap), nullptr) << dumpTree();
    ASSERT_TRUE(tapCandidate(4));
    ASSERT_TRUE(tapCandidate(5));
    ASSERT_TRUE(tap(std::string(kSwap) + "/footer/swapButton"));
    frames(1);
    EXPECT_EQ(placeOf(5), std::pair(2, 0));
    EXPECT_EQ(placeOf(4), std::pair(0, 0));
    EXPECT_EQ(placeOf(2), std::pair(0, 0));
    EXPECT_EQ(placeOf(1), std::pair(1, 1)) << "the leader stays";
    EXPECT_EQ(tryFind(kSwap), nullptr);
    ASSERT_EQ(findAll("FormationLayer").size(), 1u);
    EXPECT_EQ(slotNames(), (std::vector<std::string> { "member1", "member5", "member3", "emptySlot" }));
    const int coins = wallet("coin");
    scrollTo(1);
    ASSERT_TRUE(tap(slot(5) + "/levelUpButton"));
    EXPECT_EQ(levelOf(5), 2);
    EXPECT_LT(wallet("coin"), coins);

    // The empty place after the three members: a tap on a candidate and it is member four.
    scrollTo(3);
    ASSERT_TRUE(tap(item(list(), "emptySlot") + "/swapButton"));
    ASSERT_NE(tryFind(kSwap), nullptr);
    ASSERT_TRUE(tapCandidate(6));
    frames(1);
    EXPECT_EQ(placeOf(6), std::pair(4, 0));
    EXPECT_EQ(tryFind(kSwap), nullptr);
    EXPECT_EQ(slotNames(), (std::vector<std::string> { "member1", "member5", "member3", "member6" }));
    shot("four");
}

} // namespace
