// The older battle screen: what a story opening shows, the gauge clock that decides who acts,
// the target mark, the auto button and the retreat.
#include "game/battle/BattleScenario.h"
#include "game/battle/OwnValueStage.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "sskit/Player.h"

namespace {

using engine::Vec2;

// Draws of a story opening: the music, the four members' start gauges, the stage's one drawn
// enemy (5: the third drawable row) and the two enemies' start gauges.
const std::vector<uint32_t> kStoryDraws = { 0, 0, 95, 0x80000000u, 0xFFFFFFFFu, 5, 10, 0 };

// openStory queues fixed draws, so each test starts from the same two enemies and the same party.
// The tests then overwrite speeds, gauges and statuses, step frames, and judge the result by
// whether the gauge clock is still scheduled. A full gauge stops that clock: a member played by
// hand then waits with its skill pages open, while one that acts by itself or may not act hands
// the clock on. Changes to the battle must come after openStory, which replaces the screen.
class BattleShell : public BattleScenario {
protected:
    // The base seeds first, so what writeOwnValueStageOne puts into the same directory is written
    // last and stands.
    void seed(const std::string& dir) override
    {
        BattleScenario::seed(dir);
        writeOwnValueStageOne(dir);
    }
    // Turns fractions of the visible size into a position, so the expected places hold on any
    // screen size: on a width of 1000, x = 0.72 gives 720.
    Vec2 stand(float x, float y) const
    {
        const auto visible = engine::Director::getInstance()->getVisibleSize();
        return Vec2(visible.width * x, visible.height * y);
    }
    void openStory()
    {
        // assign drops draws left over from an earlier opening, which would otherwise shift every
        // later draw. Once the queue is used up, the source gives 0.
        mDraws.assign(kStoryDraws.begin(), kStoryDraws.end());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(open(Battle::MODE_STAGE), nullptr);
    }
    // The member's window is open: the player picks.
    bool waiting(int slot) const
    {
        // The slot says whose window it is and the page count says whether it is open, so both are
        // needed.
        return mBattle->mSkillWindowSlot == slot
            && static_cast<engine::ui::PageView*>(find("Battle[0]/#107"))->getPageCount() > 0;
    }
};

TEST_F(BattleShell, StoryOpeningStandsBothSidesWithBarsAndStartsTheClock)
{
    openStory();
    EXPECT_EQ(getRunningScene()->getName(), "Battle");
    shot("story-opening");

    // The boss row stands first, then the drawn one.
    ASSERT_EQ(mBattle->mEnemyCharaStatuses.size(), 2u);
    // Chara 8 comes from the stage's fixed row, while chara 6 is what the queued draw of 5 picks.
    EXPECT_EQ(mBattle->mEnemyCharaStatuses[0]["charaID"], 8);
    EXPECT_EQ(mBattle->mEnemyCharaStatuses[1]["charaID"], 6);
    EXPECT_FLOAT_EQ(mBattle->mEnemyCharaBattleStatuses[0]["maxHP"], 460) << "the row's HP override";
    // The basic attack leads the list as a skill with ID 0 and an unlimited count. Its needNum key
    // is missing altogether, not set to zero, so code that reads it must allow for that.
    const auto& basic = mBattle->mEnemyCharaSkills[0].front();
    EXPECT_EQ(basic.at("skillID"), "0");
    EXPECT_EQ(basic.at("count"), "∞");
    EXPECT_EQ(basic.at("name"), Common::getInstance()->getText(59));
    EXPECT_EQ(basic.count("needNum"), 0u);
    // -1 means that nobody has inflicted the status; 0 would already name a combatant.
    EXPECT_EQ(mBattle->mEnemyCharaStatus1Source[1], -1);

    // One expected stand: the body's tag path, its position and whether it is mirrored. The
    // enemies on the left are mirrored, the party on the right is not.
    struct Place {
        std::string body;
        Vec2 at;
        bool mirrored;
    };
    for (const Place& place : { Place { "#5", stand(0.28f, 0.56f), true }, Place { "#6", stand(0.16f, 0.68f), true },
                                Place { "#0", stand(0.72f, 0.56f), false }, Place { "#3", stand(0.72f, 0.80f), false } }) {
        // The dynamic_cast gives null for a node of another type, so the assertion catches a wrong
        // body before it is used.
        auto* body = dynamic_cast<ss::Player*>(find("Battle[0]/" + place.body));
        ASSERT_NE(body, nullptr) << place.body;
        EXPECT_FLOAT_EQ(body->getPositionX(), place.at.x) << place.body;
        EXPECT_FLOAT_EQ(body->getPositionY(), place.at.y) << place.body;
        EXPECT_EQ(body->isFlippedX(), place.mirrored) << place.body;
    }
    // Tag 7 would be a third enemy, and this stage has two.
    EXPECT_EQ(tryFind("Battle[0]/#7"), nullptr);
    // These two distances are fixed units, not fractions of the screen like the stands.
    EXPECT_FLOAT_EQ(find("Battle[0]/#25")->getPositionY(), find("Battle[0]/#20")->getPositionY() - 25);
    EXPECT_FLOAT_EQ(find("Battle[0]/#10")->getPositionY(), stand(0.72f, 0.56f).y - 70);
    for (const char* path : { "Battle[0]/#10/timerHP", "Battle[0]/#10/skillBDIconBG", "Battle[0]/#20/timerHP",
                              "Battle[0]/#50", "Battle[0]/headerBG/escapeButton", "Battle[0]/headerBG/statusButton",
                              "Battle[0]/headerBG/helpButton", "Battle[0]/autoButton", "Battle[0]/#107", "Battle[0]/#119" })
        EXPECT_NE(tryFind(path), nullptr) << path;
    // The node is there but hidden. Its position still serves as the touch point for enemy 0 in
    // the target mark test.
    EXPECT_FALSE(find("Battle[0]/#50")->isVisible());

    // Start draws 0, 95, 2^31 and 2^32 - 1 put the members' gauges at 0, 4, 0 and 0 %.
    EXPECT_EQ(mStartGauges, (std::vector<float> { 0, 4, 0, 0 }));
    EXPECT_TRUE(mBattle->mIconShowFlag);
    EXPECT_TRUE(clockRunning());
    EXPECT_TRUE(mBattle->isScheduled(schedule_selector(Battle::updateSkillBDIcon)));
}

// A speed buff in percent, 100 being no change, and the seconds a gauge of speed 4 should need
// under it.
struct GaugeCase {
    int rate;
    double seconds;
    // GoogleTest finds this function by argument lookup and prints the rate in failures instead of
    // the raw bytes.
    friend void PrintTo(const GaugeCase& c, std::ostream* out) { *out << "rate " << c.rate; }
};

class BattleGauge : public BattleShell, public ::testing::WithParamInterface<GaugeCase> { };

TEST_P(BattleGauge, SpeedFourFillsInTheSecondsOfItsSpeedBuff)
{
    openStory();
    onlyMemberRuns(0, 4.0f, GetParam().rate);
    // The limit of 10 leaves room for the slowest case, 8 seconds, and the tolerance covers the
    // length of a frame.
    EXPECT_NEAR(timeUntil([&] { return !clockRunning(); }, 10), GetParam().seconds, 0.05);
    // The player picks: the member waits with a full gauge and the clock stays off.
    EXPECT_EQ(mBattle->mSkillWindowSlot, 0);
    EXPECT_TRUE(waiting(0));
    // A further second shows that the clock does not restart by itself while the player has yet to
    // choose.
    advance(1);
    EXPECT_FALSE(clockRunning());
    EXPECT_GE(gauge(true, 0)->getPercentage(), 100);
}

// Above 100 the time is divided: 4 / 2 = 2 seconds at 200. Below 100 it grows by the missing
// share: 4 x 1.5 = 6 at 50 and 4 x 2 = 8 at 0, so a rate of 0 still fills the gauge.
INSTANTIATE_TEST_SUITE_P(Rates, BattleGauge,
                         ::testing::Values(GaugeCase { 100, 4 }, GaugeCase { 200, 2 }, GaugeCase { 50, 6 },
                                           GaugeCase { 0, 8 }));

TEST_F(BattleShell, TheFirstFullGaugeEndsTheFrameAndThePartyComesFirst)
{
    openStory();
    onlyMemberRuns(1, 1.0f, 100);
    // This has to follow onlyMemberRuns, which slows every enemy to 1000 seconds and empties the
    // gauges.
    mBattle->mEnemyCharaSpeeds[0]["currentSpeed"] = 1.0f;
    // At one second per fill, the missing 0.1 percent takes a millisecond, so both gauges are due
    // in the same frame and only the order of handling decides.
    gauge(true, 1)->setPercentage(99.9f);
    gauge(false, 0)->setPercentage(99.9f);
    frames(1);
    EXPECT_TRUE(waiting(1));
    EXPECT_FALSE(clockRunning());
    EXPECT_FLOAT_EQ(gauge(false, 0)->getPercentage(), 99.9f) << "the enemy did not advance in that frame";
    EXPECT_FLOAT_EQ(gauge(true, 2)->getPercentage(), 0) << "nor the members after the one that acted";
}

TEST_F(BattleShell, AStunnedMemberTicksAndPassesAndOneDeadOfPoisonLetsTheNextAct)
{
    openStory();
    auto* common = Common::getInstance();
    // A draw of 0 makes the stun hold only if the chance is above 0, so the test rests on this.
    ASSERT_GT(common->getRate(6), 0) << "the sample's stun chance";
    onlyMemberRuns(0, 1.0f, 100);
    // onlyMemberRuns has just slowed these two slots, so they get their speed back here.
    common->mUserCharaSpeeds[1]["currentSpeed"] = 1.0f;
    common->mUserCharaSpeeds[2]["currentSpeed"] = 1.0f;
    // Slot 0 stunned with a buff running out; slot 1 at 1 HP under poison; slot 2 ready.
    common->mUserCharaSkillStatus[0][3] = 2;
    // With one turn left, the tick takes the turns from 1 to 0 and puts the rate back from 120 to
    // 100.
    common->mUserCharaSkillBDTurns[0][1] = 1;
    common->mUserCharaSkillBDRates[0][1] = 120;
    // At 1 HP a single poison hit is enough to bring the member down.
    common->mUserCharaBattleStatuses[1]["currentHP"] = 1;
    common->mUserCharaSkillStatus[1][1] = 2;
    common->mUserCharaStatus1Source[1] = 0;
    for (int slot : { 0, 1, 2 })
        gauge(true, slot)->setPercentage(99.9f);
    mDraws = { 0 }; // the stun holds
    // Slot 0 fills first and its passed turn ends the frame, so slots 1 and 2 stay nearly full for
    // the next one.
    frames(1);
    EXPECT_FLOAT_EQ(gauge(true, 0)->getPercentage(), 0);
    EXPECT_EQ(common->mUserCharaSkillStatus[0][3], 1);
    EXPECT_EQ(common->mUserCharaSkillBDTurns[0][1], 0);
    EXPECT_EQ(common->mUserCharaSkillBDRates[0][1], 100);
    EXPECT_FALSE(waiting(0));
    EXPECT_TRUE(clockRunning()) << "a member that may not act hands the clock on";

    // Slot 0 starts again from empty, so slot 1 is the first to fill. Its death does not end the
    // frame as the stun did, and slot 2 still gets its turn.
    frames(1);
    EXPECT_FALSE(mBattle->checkAlive(true, 1)) << "the poison's hit of enemy 0";
    EXPECT_FALSE(waiting(1));
    EXPECT_TRUE(waiting(2)) << "the next member acts in the same frame";
    EXPECT_FALSE(clockRunning());
    // The poison's hit runs the bar down as any hit does.
    auto* bar = static_cast<engine::ProgressTimer*>(find("Battle[0]/#11/timerHP"));
    // The bar runs down over time, so it reaches 0 some frames after the HP does.
    EXPECT_TRUE(waitFor([&] { return bar->getPercentage() == 0; }, 1.1));
}

TEST_F(BattleShell, TouchingAnEnemyMarksItAgainDropsItAnotherMovesTheMark)
{
    openStory();
    const Vec2 first = find("Battle[0]/#50")->getPosition();
    const Vec2 second = find("Battle[0]/#51")->getPosition();
    // The touch goes by coordinates, because node 50 itself is hidden.
    tapAt(first.x, first.y);
    frames(1);
    EXPECT_EQ(mBattle->mTargetEnemyIndex, 0);
    ASSERT_NE(tryFind("Battle[0]/#122"), nullptr);
    EXPECT_EQ(find("Battle[0]/#122")->getPosition(), first);
    shot("target-mark");
    tapAt(first.x, first.y);
    frames(1);
    // -1 stands for no mark, and the mark's node is removed with it.
    EXPECT_EQ(mBattle->mTargetEnemyIndex, -1);
    EXPECT_EQ(tryFind("Battle[0]/#122"), nullptr);
    tapAt(first.x, first.y);
    // No frame runs between the two touches, so the mark must move correctly even when they arrive
    // together.
    tapAt(second.x, second.y);
    frames(1);
    EXPECT_EQ(mBattle->mTargetEnemyIndex, 1);
    EXPECT_EQ(find("Battle[0]/#122")->getPosition(), second);
}

TEST_F(BattleShell, AutoPlayTakesOverAnOpenListAndLetsMembersPickByThemselves)
{
    openStory();
    onlyMemberRuns(0, 1.0f, 100);
    ASSERT_TRUE(waitFor([&] { return !clockRunning(); }, 2));
    ASSERT_TRUE(waiting(0));
    // The member's list holds its skill pages.
    auto* list = static_cast<engine::ui::PageView*>(find("Battle[0]/#107"));
    // The list must hold pages now, or finding it empty after the button would prove nothing.
    ASSERT_GT(list->getPageCount(), 0u);

    // The button is pressed while a member is already waiting, so auto play has to take over that
    // turn and not just the next one.
    ASSERT_TRUE(tap("Battle[0]/autoButton"));
    frames(1);
    EXPECT_TRUE(mBattle->mAutoModeFlag);
    EXPECT_EQ(static_cast<engine::ui::Button*>(find("Battle[0]/autoButton"))->getNormalFile(), "btn_auto_no.png");
    EXPECT_EQ(list->getPageCount(), 0u);
    // A limit of 10 instead of exactly 0 leaves room for a little refill once the clock runs
    // again.
    EXPECT_LT(gauge(true, 0)->getPercentage(), 10) << "emptied";
    EXPECT_FALSE(waiting(0));
    EXPECT_TRUE(waitFor([&] { return clockRunning(); }, 3)) << "the member's own pick hands the clock on";

    // From now on a full gauge starts the member's own pick at once.
    ASSERT_TRUE(waitFor([&] { return gauge(true, 0)->getPercentage() > 90; }, 2));
    // Falling from above 90 to below 10 means the gauge was emptied for a turn, with no window
    // opened.
    ASSERT_TRUE(waitFor([&] { return gauge(true, 0)->getPercentage() < 10; }, 1));
    EXPECT_FALSE(waiting(0));
    EXPECT_TRUE(waitFor([&] { return clockRunning(); }, 3));

    ASSERT_TRUE(tap("Battle[0]/autoButton"));
    frames(1);
    EXPECT_FALSE(mBattle->mAutoModeFlag);
    EXPECT_EQ(static_cast<engine::ui::Button*>(find("Battle[0]/autoButton"))->getNormalFile(), "btn_auto.png");
    // With auto play off again, the next full gauge stops the clock and waits for the player.
    ASSERT_TRUE(waitFor([&] { return !clockRunning(); }, 2));
    EXPECT_TRUE(waiting(0));
}

TEST_F(BattleShell, TheRetreatStopsTheClockOnce)
{
    openStory();
    ASSERT_TRUE(tap("Battle[0]/headerBG/escapeButton"));
    frames(1);
    EXPECT_FALSE(mBattle->mIconShowFlag);
    EXPECT_FALSE(clockRunning());
    // The disabled button takes no second tap, so the retreat cannot be started twice.
    EXPECT_FALSE(static_cast<engine::ui::Button*>(find("Battle[0]/headerBG/escapeButton"))->isEnabled());
}

} // namespace
