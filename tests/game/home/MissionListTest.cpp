// The mission list: each mission's level state, claims one level per tap with the list kept
// at its scroll position, a refused claim, and the ways in and out.
#include "game/home/ExtrasScenario.h"

#include "home/Main.h"
#include "home/Mission.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"

namespace {

// Builds the mission list on known levels and counts, reads each row back by its path and claims
// rewards by tapping. A mission's row in the database holds its current level and its progress;
// the level files say what each level needs and pays. A claim raises the level by one, pays for
// the level just left and rebuilds the list, so the helpers look their nodes up again at each call
// instead of keeping pointers. Where a test sets values, it does so before the screen opens.
class MissionList : public ExtrasScenario {
protected:
    void open() { show([] { return Mission::createScene(); }); }
    static void setMission(int id, int level, int progress)
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData(
            "mission", "level = " + std::to_string(level) + ", progress = " + std::to_string(progress),
            "id = " + std::to_string(id)));
    }
    // i is the position in the list, not the mission's id: in MissionStates position 3 is mission
    // 9.
    std::string row(std::size_t i, const std::string& child) const
    {
        return itemPath("Mission[0]/missionListView", i) + "/" + child;
    }
    engine::ui::Button* claim(std::size_t i) const { return dynamic_cast<engine::ui::Button*>(find(row(i, "claim"))); }
    engine::ui::ListView* list() const
    {
        return dynamic_cast<engine::ui::ListView*>(find("Mission[0]/missionListView"));
    }
};

class MissionStates : public MissionList {
protected:
    void seedMore(const std::string&) override
    {
        // The ids are out of order and mission 9 has no progress row. In the level files below a
        // row is level, need, reward: 2,20,7 means that level 2 needs 20 and pays 7.
        writeCsv("mission_master", {"1,all,c1", "2,equal,c2", "3,zero,c3", "9,norow,c9", "4,below,c4"});
        for (int id : {1, 2, 3, 4, 9})
            writeCsv("mission/mission_" + std::to_string(id), {"1,10,5", "2,20,7", "3,30,9"});
    }
};

TEST_F(MissionStates, EachRowShowsItsNextLevelOrDashes)
{
    setMission(1, 4, 999); // every level claimed
    setMission(2, 1, 10);  // progress equal to the need
    setMission(3, 0, 50);  // a level below 1 has no row
    setMission(4, 2, 19);  // one short
    struct Case {
        const char* title;
        const char* progress;
        const char* reward;
        bool claimable;
    };
    // Mission 1 stands at level 4, past its three level rows, so need and reward turn into dashes.
    // Mission 2 has 10 of 10 and can be claimed; mission 4 has 19 of 20 and cannot, but still
    // shows its reward.
    const Case cases[] = {
        {"all", "999/ - c1", "-", false},
        {"equal", "10/10 c2", "5", true},
        {"zero", "50/ - c3", "-", false},
        {"norow", "0/ - c9", "-", false},
        {"below", "19/20 c4", "7", false},
    };
    clearLog();
    open();
    ASSERT_EQ(list()->getItems().size(), std::size(cases)) << "every master row, whatever its id";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.title);
        EXPECT_EQ(labelText(row(i, "title")), c.title);
        EXPECT_EQ(labelText(row(i, "progress")), c.progress);
        EXPECT_EQ(labelText(row(i, "claim/reward")), c.reward);
        EXPECT_EQ(labelText(row(i, "claim/state")), c.claimable ? "受け取る" : "未達成");
        EXPECT_EQ(claim(i)->isEnabled(), c.claimable);
        EXPECT_TRUE(claim(i)->isBright()) << "drawn alike either way";
        EXPECT_EQ(tryFind(row(i, "claim/cover")) != nullptr, !c.claimable);
    }
    EXPECT_TRUE(logContains("mission 3: no row for level 0"));
    EXPECT_TRUE(logContains("mission 9: no progress row"));
    // Of the five rows only mission 2 is claimable, hence 1.
    EXPECT_EQ(Main::getUnreceivedMissionRewardCount(), 1) << "the home button counts by the same rule";
}

TEST_F(MissionList, AClaimPaysThatLevelOncePerTapAndKeepsTheScrollPosition)
{
    // Sample levels of mission 5 need 10, 40 and 90; progress 45 reaches two of them.
    setMission(5, 1, 45);
    open();
    const std::size_t fifth = 4;
    ASSERT_EQ(labelText(row(fifth, "title")), "予備のミッション");
    // Half way down: at the very end the inner container stands at (0, 0), which counts as
    // never scrolled.
    list()->setScrollOffset(list()->getMaxScrollOffset() * 0.5f);
    frames(1);
    const engine::Vec2 scrolled = list()->getInnerContainerPosition();
    ASSERT_NE(scrolled, engine::Vec2(0, 0));
    shot("mission-list");

    const int before = diamonds();
    forgetSounds();
    ASSERT_TRUE(tap(row(fifth, "claim")));
    frames(1);
    EXPECT_EQ(value("level", "mission", "id = 5"), 2);
    // Level 1 pays 5, and the next tap pays 10 for level 2. Progress 45 covers both, but one tap
    // claims one level.
    EXPECT_EQ(diamonds(), before + 5);
    EXPECT_EQ(labelText("Mission[0]/headerBG/diamondBG/diamond"), std::to_string(before + 5));
    EXPECT_TRUE(heard("se_touch"));
    EXPECT_EQ(list()->getInnerContainerPosition(), scrolled) << "rebuilt where it was";
    EXPECT_EQ(labelText(row(fifth, "progress")), "45/40 達成") << "the next level is claimable at once";

    ASSERT_TRUE(tap(row(fifth, "claim")));
    frames(1);
    EXPECT_EQ(value("level", "mission", "id = 5"), 3);
    EXPECT_EQ(diamonds(), before + 5 + 10);
    EXPECT_FALSE(claim(fifth)->isEnabled()) << "45 of 90";
    // tap() has to succeed on the disabled button as well, so it is the unchanged level that shows
    // the press did nothing.
    ASSERT_TRUE(tap(row(fifth, "claim")));
    EXPECT_EQ(value("level", "mission", "id = 5"), 3) << "a level not reached cannot be claimed";
    EXPECT_EQ(value("progress", "mission", "id = 5"), 45) << "the count is never reset";
}

TEST_F(MissionList, ARefusedClaimChangesNothing)
{
    setMission(1, 1, 10);
    open();
    const int before = diamonds();
    // This comes after setMission(), which itself needs the UPDATE on this table that is refused
    // from here on.
    refuse("mission", "UPDATE");
    forgetSounds();
    ASSERT_TRUE(tap(row(0, "claim")));
    frames(1);
    EXPECT_EQ(value("level", "mission", "id = 1"), 1);
    // The level could not be written, so nothing is paid; otherwise the same level could be
    // claimed over and over for more diamonds.
    EXPECT_EQ(diamonds(), before);
    EXPECT_FALSE(heard("se_touch")) << "no feedback at all";
    EXPECT_TRUE(claim(0)->isEnabled());

    refuse("mission", "UPDATE", false);
    ASSERT_TRUE(tap(row(0, "claim")));
    EXPECT_EQ(value("level", "mission", "id = 1"), 2);
    EXPECT_EQ(diamonds(), before + 5);
}

TEST_F(MissionList, TheHomeButtonOpensItOnTheStageBackgroundAndBackLeadsHome)
{
    // The current stage is taken from the stored player row here, so it is written before the home
    // scene opens.
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "stage_type = 2, stage_id = 3", "id = 1"));
    show([] { return Main::createScene(); });
    ASSERT_TRUE(tap("Main[0]/missionButton"));
    ASSERT_TRUE(settledOn("Mission"));
    EXPECT_NE(find("Mission[0]/bg")->getDumpDetail().find("bg/bg_5.png"), std::string::npos) << "special stage 3";
    EXPECT_EQ(labelText("Mission[0]/headerBG/title"), "ミッション");
    EXPECT_FALSE(findAll("WebViewADLayer").empty());
    ASSERT_TRUE(tap("Mission[0]/footer/backButton"));
    EXPECT_TRUE(settledOn("Main"));
}

} // namespace
