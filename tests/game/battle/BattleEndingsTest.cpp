// The older battle screen's endings as a player meets them: a story victory with its first-clear
// box and the stage select, the tutorial hand-over, a defeat with the 10-diamond continue, its
// gacha and no buttons, a retreat, the arena's saved HP and a PVP end that books nothing, and
// the auto battle's next round and spent budget.
#include "game/battle/BattleEndingScenario.h"

#include "home/TutorialLayer.h"

#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "sskit/Player.h"

namespace {

// The first "shop_kakin" row's diamonds of the sample set, and the text of its reward.
constexpr int kBonus = 5;

// Each test opens a battle whose gauges are held, so nothing but its own hits, taps or spent
// budget can end it. It then steps the clock past the ending and reads the result from the
// database, the node tree, the sounds and the log.
class BattleEndings : public BattleEndingScenario { };

TEST_F(BattleEndings, AStoryVictoryBooksTheFirstClearOnceThenTheStageSelect)
{
    ASSERT_NE(openHeld(Battle::MODE_STAGE), nullptr);
    auto* common = Common::getInstance();
    // The starting figures are kept because the checks are relative: mission 1 grows by one per
    // story kill, mission 7 by one for the first clear.
    const int kills = mission(1);
    const int stageId = value("stage_id", "user_parameter", "id = 1");
    const int before = diamonds();
    const int cleared = mission(7);
    // Read and thrown away, so that the later count covers only what plays from here on.
    sounds();

    // Both enemies fall in one blow: both kill steps find nobody standing.
    killEnemies();
    // A full HP bar takes about 1 s to empty and the kill step waits for it, so 1.1 s covers the
    // drain, the kills and the ending they set off.
    advance(1.1);
    EXPECT_EQ(mission(1), kills + 2) << "one per story kill";
    EXPECT_EQ(countOf(sounds(), "se_vs_win"), 1);
    EXPECT_FALSE(mBattle->mIconShowFlag);
    EXPECT_FALSE(clockRunning());
    EXPECT_EQ(comment(), common->getText(33));
    EXPECT_FLOAT_EQ(newestComment()->getPositionY(), visibleHeight() * 0.9f);
    EXPECT_NE(mBattle->getChildByName("stageClear"), nullptr);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(static_cast<ss::Player*>(mBattle->getChildByTag(slot))->getPlayAnimeName(),
            "chara" + std::to_string(common->mUserCharaStatuses[slot]["SSID"]) + "/win")
            << slot;
    // The first clear adds the next stage's row, id 2. That row is also what marks a replay: the
    // tutorial test below inserts it beforehand to go without the reward box.
    EXPECT_EQ(value("count(*)", "stage_normal", "id = 2"), 1);
    EXPECT_EQ(value("stage_id", "user_parameter", "id = 1"), stageId + 1);
    EXPECT_EQ(mission(7), cleared + 1);
    // The diamonds are stored at the ending itself, while the box is still closed. The animation
    // that follows only shows them, which is why the amount is checked again at the very end.
    EXPECT_EQ(diamonds(), before + kBonus);
    ASSERT_NE(mBattle->getChildByTag(DropBox::TAG_REWARD + 1), nullptr);
    shot("victory");

    // An ending asked for again changes nothing.
    mBattle->setVictoryOrDefeat(true, false);
    // The opposite flags this time: a defeat asked for after the victory must neither pay again
    // nor lay its box over the screen.
    mBattle->setVictoryOrDefeat(false, true);
    EXPECT_EQ(diamonds(), before + kBonus);
    EXPECT_EQ(mission(7), cleared + 1);
    EXPECT_EQ(mBattle->getChildByTag(Battle::TAG_DEFEAT_BOX), nullptr);

    // The icon can exist while still hidden, so the wait asks for its visibility as well as its
    // presence.
    ASSERT_TRUE(waitFor(
        [&] {
            auto* icon = mBattle->getChildByName("rewardIcon");
            return icon && icon->isVisible();
        },
        5))
        << "the box never opened";
    shot("reward");
    // Polled, because the newest comment box may still be the victory's line when the icon
    // appears.
    ASSERT_TRUE(
        waitFor([&] { return comment() == common->formatText(25, { common->getCSV("shop_kakin")[0][3] }); }, 3));
    EXPECT_FLOAT_EQ(newestComment()->getPositionY(), visibleHeight() * 0.9f) << "the reward's box, lower too";
    ASSERT_TRUE(waitForLayer("Stage", 6)) << dumpTree();
    EXPECT_EQ(diamonds(), before + kBonus) << "paid once";
}

// With TutorialID 11 the victory puts up the guide and leaves for home instead of the stage
// select, moving the id to 12. The leaving hangs on the guide's popup, so a guide that is already
// gone must not strand the player on the battle screen.
TEST_F(BattleEndings, WithTutorialElevenHomeFollowsOnceItsPopupIsClosed)
{
    const struct {
        const char* name;
        bool guideGone; // something took the guide away before the player closed it
    } cases[] = { { "closed by the player", false }, { "guide gone", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved anew for each case, since the case before leaves the id at 12.
        UD::saveInt("TutorialID", 11);
        ASSERT_NE(openHeld(Battle::MODE_STAGE), nullptr);
        // A replay: no reward box to wait for.
        WXSqlite::getInstance()->insertData("stage_normal", "id, progress", "2, 0");
        clearLog();
        killEnemies();
        advance(1.1);
        ASSERT_NE(tryFind("Battle[0]/#121/tutorialPopup"), nullptr) << dumpTree();
        EXPECT_EQ(static_cast<TutorialLayer*>(find("Battle[0]/#121"))->getStep(), 11);
        if (c.guideGone) {
            mBattle->checkTutorial(true); // what a target touch does to the guide
        } else {
            // Well beyond the 2 s within which home must follow once the popup is closed, so a
            // plain timer cannot pass for the player's tap.
            advance(5);
            EXPECT_EQ(sceneName(), "Battle") << "the victory stays until the popup is closed";
            shot("tutorial-handover");
            ASSERT_TRUE(tap("Battle[0]/#121/tutorialPopup/close"));
        }
        ASSERT_TRUE(waitForScene("Main", 2));
        EXPECT_EQ(UD::loadInt("TutorialID"), 12);
        // The log line tells the two ways apart: it appears only when the victory found no guide
        // and went on by itself.
        EXPECT_EQ(logContains("has no guide to wait for"), c.guideGone);
    }
}

// Two amounts, because the balance can change while the offer is open. The popup shows the first,
// but the second decides whether the press revives.
struct ContinueCase {
    const char* name;
    int atOffer; // diamonds stored when the offer opens
    int atPress; // ... and when the button is pressed
    const char* button;
    bool revived;
    friend void PrintTo(const ContinueCase& c, std::ostream* out) { *out << c.name; }
};

class BattleContinue : public BattleEndingScenario, public ::testing::WithParamInterface<ContinueCase> { };

// Every case shares the defeat and the offer, then splits by button. The gacha and the stage
// select return early because they leave the battle; the "yes" cases run one list of checks whose
// outcome flips with `revived`, so a refused press must leave all of it as it was.
TEST_P(BattleContinue, ADefeatOffersTenDiamondsTheGachaOrTheStageSelect)
{
    const ContinueCase& c = GetParam();
    setDiamonds(c.atOffer);
    ASSERT_NE(openHeld(Battle::MODE_STAGE), nullptr);
    auto* common = Common::getInstance();
    const float enemyHP = mBattle->mEnemyCharaBattleStatuses[0]["currentHP"];
    sounds();
    wipeParty();
    advance(1.1);

    // At once: text 30 in the defeat box and the offer above it; the music plays on.
    const auto played = sounds();
    EXPECT_EQ(countOf(played, "se_vs_lose"), 1);
    EXPECT_EQ(labelText("Battle[0]/#126/comment"), common->getText(30));
    ASSERT_NE(tryFind("Battle[0]/continuePopup"), nullptr) << dumpTree();
    EXPECT_EQ(find("Battle[0]/continuePopup")->getLocalZOrder(), 109);
    EXPECT_EQ(labelText("Battle[0]/continuePopup/frame/diamondBG/diamond"), std::to_string(c.atOffer));
    // The bursts play out, then each fallen member's lost icon shows where it stood.
    ASSERT_TRUE(waitFor([&] { return mBattle->getChildByTag(Battle::TAG_LOST + 3) != nullptr; }, 3));
    for (int slot = 0; slot < 4; ++slot) {
        // Fallen members are hidden, not removed, which lets a continue show the same nodes again
        // further down.
        EXPECT_FALSE(mBattle->getChildByTag(slot)->isVisible()) << "fallen " << slot;
        EXPECT_NE(mBattle->getChildByTag(Battle::TAG_LOST + slot), nullptr) << "lost icon " << slot;
    }
    if (std::string(c.button) == "yes")
        shot("continue-" + std::to_string(c.atOffer));

    // Changed behind the open popup. In "bought" it still says 9 while 10 are stored, and the
    // press must go by the stored figure.
    setDiamonds(c.atPress);
    ASSERT_TRUE(tap("Battle[0]/continuePopup/frame/" + std::string(c.button)));
    frames(1);
    EXPECT_EQ(countOf(sounds(), "se_touch"), 1) << c.name;
    if (std::string(c.button) == "gacha") {
        EXPECT_TRUE(shows("Gacha")) << "at once";
        // A fade would make the transition itself the running scene, so a failed cast shows that
        // the gacha came without one.
        EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(getRunningScene()), nullptr) << "without a fade";
        EXPECT_EQ(diamonds(), c.atPress);
        return;
    }
    if (std::string(c.button) == "no") {
        // Stops short of the 0.25 s wait, so the stage select must not be there yet.
        advance(0.2);
        EXPECT_FALSE(shows("Stage")) << "a quarter second first";
        ASSERT_TRUE(waitForLayer("Stage", 2));
        EXPECT_EQ(diamonds(), c.atPress);
        return;
    }
    // The price is 10: "ten" and "bought" end at 0, while "nine" and "spent" keep their 9.
    EXPECT_EQ(diamonds(), c.revived ? c.atPress - Battle::CONTINUE_PRICE : c.atPress) << c.name;
    // After a refused press both the offer and the defeat box stay, so the player can still choose
    // another button.
    EXPECT_EQ(tryFind("Battle[0]/continuePopup") == nullptr, c.revived) << c.name;
    EXPECT_EQ(tryFind("Battle[0]/#126") == nullptr, c.revived) << c.name;
    EXPECT_EQ(mBattle->mIconShowFlag, c.revived) << c.name;
    EXPECT_EQ(clockRunning(), c.revived) << c.name;
    for (int slot = 0; slot < 4; ++slot) {
        const auto& hp = common->mUserCharaBattleStatuses[slot];
        // Members who were not revived remain at 0 HP, so the two figures must differ for them.
        EXPECT_EQ(hp.at("currentHP") == hp.at("maxHP"), c.revived) << slot;
        // A member's body is tagged with its bare slot number; its bars use the same slot added to
        // their own base tag.
        for (int tag : { slot, Battle::TAG_HP_BAR + slot, Battle::TAG_GAUGE + slot })
            EXPECT_EQ(mBattle->getChildByTag(tag)->isVisible(), c.revived) << tag;
        EXPECT_EQ(mBattle->getChildByTag(Battle::TAG_LOST + slot) == nullptr, c.revived) << slot;
    }
    EXPECT_FLOAT_EQ(mBattle->mEnemyCharaBattleStatuses[0]["currentHP"], enemyHP) << "the enemies stay as they were";
    if (c.revived) {
        // The HP is full at once, but the bar needs time to climb back before it reads 100.
        advance(1.1);
        shot("revived");
        EXPECT_FLOAT_EQ(static_cast<engine::ProgressTimer*>(find("Battle[0]/#10/timerHP"))->getPercentage(), 100);
    }
}

// Ten and nine sit on either side of the price, and "bought" and "spent" cross it in each
// direction while the offer is open.
INSTANTIATE_TEST_SUITE_P(Offers, BattleContinue,
    ::testing::Values(ContinueCase { "ten", 10, 10, "yes", true }, ContinueCase { "nine", 9, 9, "yes", false },
        ContinueCase { "bought", 9, 10, "yes", true }, ContinueCase { "spent", 10, 9, "yes", false },
        ContinueCase { "gacha", 10, 10, "gacha", false }, ContinueCase { "no", 10, 10, "no", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleEndings, AStoryRetreatGoesToTheStageSelectWithoutAnOffer)
{
    ASSERT_NE(openHeld(Battle::MODE_STAGE), nullptr);
    const int stageId = value("stage_id", "user_parameter", "id = 1");
    sounds();
    ASSERT_TRUE(tap("Battle[0]/headerBG/escapeButton"));
    // One frame is enough here: a retreat has no HP bar to wait for, unlike the 1.1 s after a
    // wipe.
    frames(1);
    EXPECT_EQ(countOf(sounds(), "se_vs_lose"), 1);
    EXPECT_EQ(labelText("Battle[0]/#126/comment"), Common::getInstance()->getText(30));
    EXPECT_FLOAT_EQ(find("Battle[0]/#126")->getPositionY(), visibleHeight() * 0.9f);
    EXPECT_EQ(tryFind("Battle[0]/continuePopup"), nullptr);
    shot("retreat");
    // With the frame above this is still just under the 2.0 s that the defeat box stays.
    advance(1.9);
    EXPECT_FALSE(shows("Stage")) << "2.0 s first";
    ASSERT_TRUE(waitForLayer("Stage", 2));
    // A retreat unlocks nothing, so the saved stage does not move on as it does after a victory.
    EXPECT_EQ(value("stage_id", "user_parameter", "id = 1"), stageId);
}

struct ArenaEndCase {
    const char* name;
    int arena; // 1 daily, 2 weekly, 3 PVP
    bool escaped; // the retreat, else the party falls
    bool saved; // the enemies' HP rows are written
    friend void PrintTo(const ArenaEndCase& c, std::ostream* out) { *out << c.name; }
};

class BattleArenaEnd : public BattleEndingScenario, public ::testing::WithParamInterface<ArenaEndCase> { };

// A defeat and a retreat end alike in the arena: the defeat box without a continue offer, the
// enemies' HP saved, the round unchanged, then back to the arena screen. PVP shows the same ending
// but leaves the rows alone.
TEST_P(BattleArenaEnd, TheEnemiesKeepTheirHPRoundedUpUnlessItIsPVP)
{
    const ArenaEndCase& c = GetParam();
    auto* common = Common::getInstance();
    // Set before the battle opens. The PVP enemy is stored for every case, though only
    // "pvp_defeat" runs in mode 3.
    common->mArenaMode = c.arena;
    UD::saveInt("PVPEnemy1Chara1ID", 2);
    UD::saveInt("PVPEnemy1Chara1Level", 3);
    common->mPVPEnemyNo = 1;
    // Only the daily arena has its own table. The PVP case looks at the weekly one to show that it
    // stays untouched.
    const std::string table = c.arena == 1 ? "arena_daily_enemy" : "arena_enemy";
    const int round = common->getCurrentArenaRound();
    ASSERT_NE(openHeld(Battle::MODE_ARENA), nullptr);
    // A fraction, to show the direction of the rounding: 12.2 is stored as 13, where cutting it
    // off would give 12. Rounding up also means that an enemy with any HP left is never stored at
    // 0.
    mBattle->mEnemyCharaBattleStatuses[0]["currentHP"] = 12.2f;
    clearLog();
    if (c.escaped) {
        ASSERT_TRUE(tap("Battle[0]/headerBG/escapeButton"));
    } else {
        wipeParty();
    }
    advance(1.1);
    EXPECT_EQ(labelText("Battle[0]/#126/comment"), common->getText(30)) << c.name;
    EXPECT_EQ(tryFind("Battle[0]/continuePopup"), nullptr);
    EXPECT_EQ(value("current_hp", table, "id = 1"), c.saved ? 13 : 300) << c.name;
    EXPECT_EQ(value("max_hp", table, "id = 1"), 300) << c.name;
    EXPECT_EQ(common->getCurrentArenaRound(), round) << c.name;
    EXPECT_EQ(logContains("PVP defeat books no round and no HP rows"), !c.saved) << c.name;
    if (!c.escaped)
        shot("arena-defeat");
    ASSERT_TRUE(waitForScene("Arena", 4)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ends, BattleArenaEnd,
    ::testing::Values(ArenaEndCase { "daily_defeat", 1, false, true }, ArenaEndCase { "daily_retreat", 1, true, true },
        ArenaEndCase { "weekly_defeat", 2, false, true }, ArenaEndCase { "pvp_defeat", 3, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

// The victory line appears as usual, but the PVP record, the weekly round and the weekly enemy's
// 300 HP must all read as before the fight, although the enemies here fell to 0.
TEST_F(BattleEndings, APVPVictoryBooksNothing)
{
    auto* common = Common::getInstance();
    common->mArenaMode = 3;
    common->mPVPEnemyNo = 1;
    UD::saveInt("PVPEnemy1Chara1ID", 2);
    UD::saveInt("PVPEnemy1Chara1Level", 3);
    const auto record = common->getCurrentPVPRecord();
    const int weekly = value("round", "arena", "id = 1");
    ASSERT_NE(openHeld(Battle::MODE_ARENA), nullptr);
    clearLog();
    killEnemies();
    advance(1.1);
    EXPECT_EQ(comment(), common->getText(33));
    EXPECT_TRUE(logContains("PVP victory books no round and no HP rows"));
    EXPECT_EQ(common->getCurrentPVPRecord(), record);
    EXPECT_EQ(value("round", "arena", "id = 1"), weekly);
    EXPECT_EQ(value("current_hp", "arena_enemy", "id = 1"), 300);
    ASSERT_TRUE(waitForScene("Arena", 4));
}

// Follows one auto battle into the next: the round is booked, the budget pauses between the two
// battles, and the new one takes over both the speed and the remaining seconds.
TEST_F(BattleEndings, AnAutoBattleVictoryStartsTheNextRoundAtFiveTimesTheSpeed)
{
    auto* common = Common::getInstance();
    common->mArenaMode = 2;
    common->mAutoBattleSeconds = 30;
    const int round = common->getCurrentArenaRound();
    ASSERT_NE(openHeld(Battle::MODE_ARENA_AUTO), nullptr);
    // At five times the speed the next round may replace this battle within the second below.
    engine::RefPtr<Battle> finished(mBattle);
    // Both scenes are called "Battle", so the changed name is what lets the wait below tell the
    // old battle from its successor. The reference above keeps the old one alive for the checks in
    // between.
    mBattle->setName("finished");
    const int kills = mission(1);
    killEnemies();
    advance(1.1);
    EXPECT_EQ(mission(1), kills) << "arena kills count for no mission";
    EXPECT_FALSE(mBattle->mItemDropDoing) << "and roll for no item";
    EXPECT_EQ(common->getCurrentArenaRound(), round + 1);
    // This update is what spends the budget. Once it is unscheduled the seconds stand still, so
    // the value read next must be the one the new battle starts with.
    EXPECT_FALSE(mBattle->isScheduled(schedule_selector(Battle::updateArenaAutoBattle)));
    const float left = common->mAutoBattleSeconds;
    shot("auto-victory");
    // 2.0 s and the fade, all at time scale 5.
    ASSERT_TRUE(waitFor([&] { return sceneName() == "Battle" && find("Battle[0]")->getName() != "finished"; }, 4));
    // The fixture still points at the finished battle, and the checks and helpers below work
    // through this pointer.
    mBattle = static_cast<Battle*>(find("Battle[0]"));
    EXPECT_EQ(timeScale(), 5);
    EXPECT_EQ(mBattle->mBattleMode, Battle::MODE_ARENA_AUTO);
    EXPECT_TRUE(mBattle->isScheduled(schedule_selector(Battle::updateArenaAutoBattle)));
    EXPECT_FLOAT_EQ(common->mAutoBattleSeconds, left) << "the budget stood still between the battles";
    // openHeld did this for the first battle only; the second was opened by the game itself with
    // its gauges free.
    onlyMemberRuns(0, 1000.0f, 100); // nobody ends the new battle meanwhile
    advance(1);
    EXPECT_NEAR(common->mAutoBattleSeconds, left - 1, 0.05) << "and carries on";
}

struct BudgetCase {
    const char* name;
    bool enemiesDown;
    friend void PrintTo(const BudgetCase& c, std::ostream* out) { *out << c.name; }
};

class BattleBudget : public BattleEndingScenario, public ::testing::WithParamInterface<BudgetCase> { };

// Half a second of budget runs out within the 0.6 s step. With an enemy standing that is a defeat;
// with all of them at 0 HP it must not be, since the victory is then still to come.
TEST_P(BattleBudget, ASpentBudgetLosesWhileAnEnemyStands)
{
    const BudgetCase& c = GetParam();
    auto* common = Common::getInstance();
    common->mArenaMode = 2;
    common->mAutoBattleSeconds = 0.5f;
    ASSERT_NE(openHeld(Battle::MODE_ARENA_AUTO), nullptr);
    // The HP is written directly instead of through a hit, so no kill step follows and no victory
    // gets in before the budget is spent.
    if (c.enemiesDown)
        for (auto& [index, stats] : mBattle->mEnemyCharaBattleStatuses)
            stats["currentHP"] = 0;
    advance(0.6);
    // Held at 0, although more time passed than was left.
    EXPECT_FLOAT_EQ(common->mAutoBattleSeconds, 0);
    EXPECT_EQ(labelText("Battle[0]/headerBG/autoBattleSecondsText"), common->formatText(60, { 0.0 }));
    EXPECT_FALSE(mBattle->isScheduled(schedule_selector(Battle::updateArenaAutoBattle)));
    EXPECT_EQ(tryFind("Battle[0]/#126") == nullptr, c.enemiesDown) << c.name;
    EXPECT_EQ(mBattle->mIconShowFlag, c.enemiesDown) << "no defeat when every enemy is down";
    // The defeat puts the speed back to normal; without one the battle carries on at five times.
    EXPECT_EQ(timeScale(), c.enemiesDown ? 5 : 1) << c.name;
    if (c.enemiesDown)
        return;
    shot("budget-spent");
    EXPECT_EQ(value("current_hp", "arena_enemy", "id = 1"), 300) << "saved as it stood";
    ASSERT_TRUE(waitForScene("Arena", 4));
}

INSTANTIATE_TEST_SUITE_P(Budgets, BattleBudget,
    ::testing::Values(BudgetCase { "standing", false }, BudgetCase { "all_down", true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
