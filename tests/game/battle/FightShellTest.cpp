// The battle scene in its three modes: what each opening shows, the auto button, the retreat
// and the overlays of the header.
#include "game/battle/FightScenario.h"

#include "arena/Arena.h"

#include "Common.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "home/HelpLayer.h"
#include "home/TutorialType2Layer.h"
#include "sskit/Player.h"

namespace {

// A chain of three fire panels up column 0, for the hint and the auto play.
const std::map<int, int> kFireChain = { { 0, 1 }, { 1, 1 }, { 2, 1 } };

// The int parameter is the battle mode handed to open(), so one test body checks what the modes
// share and branches where they differ.
class FightModes : public FightScenario, public ::testing::WithParamInterface<int> { };

// The checks follow the clock of the opening: waiting panels straight after open(), the ground one
// frame later, everything else after a further second. Frames added between these steps would
// break the position checks, which hold only at their moment.
TEST_P(FightModes, OpensWithHeaderButtonsPartyAndACoveredBoard)
{
    const int mode = GetParam();
    // Set before the scene is created, because the auto arena's opening text is checked against it
    // further down: 30 gives 30.0 seconds left.
    Common::getInstance()->mAutoBattleSeconds = 30;
    // The scripted draws are consumed strictly in order. The arena modes take one for the music
    // before the board is drawn, so leaving it out would shift every panel by one draw and break
    // the pattern checked below.
    layBoard(kFireChain, {}, mode == Fight::MODE_STAGE ? 0 : 1);
    // Reading the sounds also clears the record, so the counts taken later cover this opening
    // alone.
    sounds();
    ASSERT_TRUE(open(mode));
    EXPECT_EQ(sceneName(), "Fight");
    // The panels wait 0.3 s above the board, each row 50 lower than the one above it.
    EXPECT_FLOAT_EQ(mFight->mPanelSprites[HexCell(0, 0).index()]->getPositionY(), 1200);
    // Row 5 waits 5 * 50 below row 0: 1200 - 250 = 950. open() runs just two frames, which is well
    // inside the 0.3 s wait.
    EXPECT_FLOAT_EQ(mFight->mPanelSprites[HexCell(2, 5).index()]->getPositionY(), 950);
    // The position is remembered because only the step of a single frame is compared: 32 to the
    // left in the stage mode, none in the arena modes, where the party does not run in.
    const float ground = find("Fight[0]/#115")->getPositionX();
    frames(1);
    EXPECT_FLOAT_EQ(find("Fight[0]/#115")->getPositionX(), mode == Fight::MODE_STAGE ? ground - 32 : ground)
        << "the ground scrolls while the party runs in";
    advance(1.0); // the panels have fallen in
    shot("opening");

    EXPECT_EQ(labelText("Fight[0]/#108/coin"), "1234");
    EXPECT_EQ(find("Fight[0]/#108")->getName(), "coinBG");
    EXPECT_EQ(labelText("Fight[0]/diamondBG/diamond"), "56");
    for (const char* path : { "Fight[0]/headerBG", "Fight[0]/#115", "Fight[0]/#116", "Fight[0]/superTimeButton",
                              "Fight[0]/timerSuperTimeBase/timerSuperTime", "Fight[0]/#137" })
        EXPECT_NE(tryFind(path), nullptr) << path;
    EXPECT_EQ(labelText("Fight[0]/superTime"), "0:00");
    EXPECT_TRUE(coverShown()) << "the board stays covered until a wave is ready";

    for (const HexCell& cell : boardCells()) {
        auto* panel = mFight->mPanelSprites[cell.index()];
        ASSERT_NE(panel, nullptr) << cell.col << "," << cell.row;
        EXPECT_FLOAT_EQ(panel->getPositionY(), cell.iconY() + 42) << "fallen into place";
        // The fire chain's entries are all kind 1, so membership in the map is enough to know the
        // expected kind. Any other cell keeps its checkered kind, for example 1 + 1 * 2 + 0 = 3 at
        // column 1, row 0.
        EXPECT_EQ(mFight->panelKind(cell.col, cell.row), kFireChain.count(cell.index()) ? 1 : checkered(cell));
    }
    // A member's nodes are found by tag, a fixed base plus the slot: 0 for the body, 10 for the HP
    // gauge, 15 for the MP gauge and 100 for the icon. Slot 2 therefore has its body at 2, its HP
    // at 12 and its icon at 102.
    for (int slot = 0; slot < 4; ++slot) {
        const std::string s = std::to_string(slot);
        auto* body = dynamic_cast<ss::Player*>(find("Fight[0]/#" + s));
        ASSERT_NE(body, nullptr) << slot;
        EXPECT_NE(body->getChildByName("selectBG"), nullptr);
        // Slots count from 0 and character ids from 1. They line up because seed() puts character
        // n at deck number n.
        EXPECT_EQ(body->getDataKey(), "chara" + std::to_string(slot + 1));
        EXPECT_NE(tryFind("Fight[0]/#" + std::to_string(10 + slot) + "/timerHP"), nullptr);
        EXPECT_NE(tryFind("Fight[0]/#" + std::to_string(10 + slot) + "/skillCounter"), nullptr);
        // The label is compared with the battle's own current HP, cut to a whole number, so the
        // check does not depend on the figures in the sample tables.
        EXPECT_EQ(labelText("Fight[0]/#" + std::to_string(10 + slot) + "/hp"),
                  std::to_string(static_cast<int>(Common::getInstance()->mUserCharaBattleStatuses[slot]["currentHP"])));
        EXPECT_FALSE(find("Fight[0]/#" + std::to_string(15 + slot))->isVisible());
        EXPECT_NE(tryFind("Fight[0]/#" + std::to_string(15 + slot) + "/timerMP"), nullptr);
        EXPECT_FALSE(find("Fight[0]/#" + std::to_string(40 + slot))->isVisible());
        EXPECT_FALSE(find("Fight[0]/#" + std::to_string(45 + slot))->isVisible());
        EXPECT_EQ(find("Fight[0]/#" + std::to_string(100 + slot))->getName(), "rarityBG");
        EXPECT_NE(tryFind("Fight[0]/#" + std::to_string(100 + slot) + "/charaIcon"), nullptr);
        EXPECT_FALSE(mFight->mUserCharaBusyFlags.at(slot));
    }
    // The leader stands at the right of the icon row.
    EXPECT_FLOAT_EQ(find("Fight[0]/#100")->getPositionX(), 393);
    EXPECT_FLOAT_EQ(find("Fight[0]/#103")->getPositionX(), 57);

    // Taken once and kept, since the call empties the record and both branches below count from
    // the same list.
    const auto played = sounds();
    // The auto arena swaps the header's buttons for the text with the remaining seconds, so the
    // two sets are never present together.
    const bool header = mode != Fight::MODE_ARENA_AUTO;
    for (const char* name : { "Fight[0]/retreatButton", "Fight[0]/helpButton", "Fight[0]/settingButton", "Fight[0]/#141" })
        EXPECT_EQ(tryFind(name) != nullptr, header) << name;
    EXPECT_EQ(tryFind("Fight[0]/statusButton") != nullptr, header);
    EXPECT_EQ(tryFind("Fight[0]/autoBattleSecondsText") != nullptr, !header);
    EXPECT_TRUE(mFight->mPuzzleRunning);
    EXPECT_FALSE(Common::getInstance()->mFeverFlag);

    if (mode == Fight::MODE_STAGE) {
        // Stage 1: two waves before the boss, none fought yet.
        auto* boss = dynamic_cast<engine::ui::Button*>(find("Fight[0]/#110"));
        ASSERT_NE(boss, nullptr);
        // The button exists from the start but cannot be pressed while waves remain before the
        // boss.
        EXPECT_FALSE(boss->isEnabled());
        EXPECT_EQ(labelText("Fight[0]/#111"), "ボスまであと2ウェーブ");
        EXPECT_FALSE(mFight->mBossFlag);
        EXPECT_EQ(mFight->mStageName, "はじまりの草原");
        EXPECT_EQ(countOf(played, "bgm_stage_1"), 1);
        EXPECT_GE(countOf(played, "se_run"), 4) << "the party runs in";
        // A bright AUTO button means that auto play is off; it goes dark once auto play is in
        // force.
        EXPECT_TRUE(dynamic_cast<engine::ui::Button*>(find("Fight[0]/#141"))->isBright());
        EXPECT_EQ(dynamic_cast<ss::Player*>(find("Fight[0]/#0"))->getPlayAnimeName(), "chara1/run");
    } else {
        EXPECT_EQ(tryFind("Fight[0]/#110"), nullptr);
        EXPECT_TRUE(mFight->mBossFlag);
        // The one leading draw laid for the arena is 0 and selects music number 1, which is why
        // the file name checked next can be fixed.
        EXPECT_EQ(mFight->mArenaBGMNo, 1);
        EXPECT_EQ(countOf(played, "bgm_boss_1"), 1);
        EXPECT_EQ(countOf(played, "se_run"), 0);
    }
    if (mode == Fight::MODE_ARENA_AUTO) {
        EXPECT_EQ(labelText("Fight[0]/autoBattleSecondsText"), "残り30.0秒");
        EXPECT_TRUE(mFight->mPuzzleAutoMode);
        // The flag in force and the stored setting are separate. If this mode stored its auto
        // play, a later stage battle would start with the player's own choice overwritten.
        EXPECT_FALSE(UD::loadBool("PuzzleAutoMode")) << "the mode does not store the auto play";
        // Once a wave is ready the auto play traces the first chain by itself.
        readyWave();
        frames(2);
        ASSERT_EQ(mFight->mMoveQueue.size(), 1u);
        EXPECT_EQ(mFight->mMoveQueue[0], (Fight::MoveRecord { 3, 3, 0, 0, 0, 0 }));
        // With auto play in force the super-time button stays silent.
        mFight->energy = 10;
        tap("Fight[0]/superTimeButton");
        EXPECT_FALSE(mFight->mFeverArmed);
    }
}

// Turns the parameter into the last part of the test's name, as in "Modes/FightModes.…/Stage".
// GoogleTest needs these names to be unique and free of spaces and punctuation.
std::string modeName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 1 ? "Stage" : info.param == 2 ? "Arena" : "ArenaAuto";
}

// The plain numbers must stay in step with the Fight::MODE_ constants the test body compares
// against, and with the names given by modeName.
INSTANTIATE_TEST_SUITE_P(Modes, FightModes, ::testing::Values(1, 2, 3), modeName);

TEST_F(FightScenario, AutoButtonRefusalsAndTwoQuickPresses)
{
    layBoard(kFireChain);
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    auto* button = dynamic_cast<engine::ui::Button*>(find("Fight[0]/#141"));
    ASSERT_NE(button, nullptr);
    sounds();
    // Refused while a skill window is open, during super time, or with super-time taps pending.
    const std::vector<std::function<void(bool)>> blocks = {
        [&](bool on) { mFight->mSkillWindowOpen = on; },
        [&](bool on) { mFight->_isUsingEnergy = on; },
        [&](bool on) { mFight->_rengekiNum = on ? 1 : 0; },
    };
    // Each state is lifted again before the next is set, so a refusal can be put down to that
    // state alone. The tap itself must succeed: the press reaches the button and it is the handler
    // that turns it down, without a sound and without a request.
    for (const auto& block : blocks) {
        block(true);
        ASSERT_TRUE(tap("Fight[0]/#141"));
        frames(1);
        EXPECT_FALSE(mFight->mPuzzleAutoModeNext);
        EXPECT_EQ(countOf(sounds(), "se_touch"), 0);
        block(false);
    }
    EXPECT_FALSE(UD::loadBool("PuzzleAutoMode"));

    // Two presses before the turn engine takes the first over both ask for auto play.
    tap("Fight[0]/#141");
    tap("Fight[0]/#141");
    frames(1);
    EXPECT_EQ(countOf(sounds(), "se_touch"), 2);
    // The setting is stored at the press, ahead of the moment the battle takes the request over.
    EXPECT_TRUE(UD::loadBool("PuzzleAutoMode"));
    // If a press simply flipped this request, the second one would have put it back to false. It
    // stays true because the mode in force, still off, has not changed between the presses.
    EXPECT_TRUE(mFight->mPuzzleAutoModeNext);
    EXPECT_FALSE(mFight->mPuzzleAutoMode) << "between waves the request waits";
    // The button's look follows the mode in force, not the pending request, so it is still bright
    // here and dark after the takeover below.
    EXPECT_TRUE(button->isBright());

    // The request is taken over once the wave's turn runs; the extra frame gives it the chance to
    // do so.
    readyWave();
    frames(1);
    EXPECT_TRUE(mFight->mPuzzleAutoMode);
    EXPECT_FALSE(button->isBright());
    // Taps on a member do nothing during auto play, not even the sound.
    sounds();
    tap("Fight[0]/#101/charaIcon");
    frames(1);
    EXPECT_EQ(countOf(sounds(), "se_touch"), 0);
    EXPECT_FALSE(mFight->mSkillWindowOpen);
}

// Runs for the stage and the arena only, because the auto arena has no retreat button to press.
class Retreat : public FightScenario, public ::testing::WithParamInterface<int> { };

TEST_P(Retreat, LeavesOnlyWhileAWaveIsFought)
{
    const int mode = GetParam();
    layBoard(kFireChain, {}, mode == Fight::MODE_STAGE ? 0 : 1);
    ASSERT_TRUE(open(mode));
    // Between waves the retreat changes nothing.
    tap("Fight[0]/retreatButton");
    // Long enough to prove a negative: an accepted retreat leaves at most 1.9 + 1.5 = 3.4 s after
    // its press, as timed below, so after 3.5 s the scene would already have changed.
    advance(3.5);
    EXPECT_EQ(sceneName(), "Fight");
    EXPECT_EQ(tryFind("Fight[0]/commentBox"), nullptr);

    readyWave();
    // Drops the sounds of the opening and of the ignored press, so that exactly one touch and one
    // defeat sound remain to be counted.
    sounds();
    tap("Fight[0]/retreatButton");
    frames(1);
    EXPECT_TRUE(coverShown());
    EXPECT_EQ(labelText("Fight[0]/commentBox/comment"), "撤退した…");
    const auto played = sounds();
    EXPECT_EQ(countOf(played, "se_touch"), 1);
    EXPECT_EQ(countOf(played, "se_vs_lose"), 1);
    EXPECT_FALSE(mFight->mWaveActive);
    shot("retreat");
    // Together with the wait that follows, this brackets the scene change: not yet 1.9 s after the
    // press, but within another 1.5 s.
    advance(1.9);
    EXPECT_EQ(sceneName(), "Fight");
    // The retreat returns to where the battle was entered from, the home screen for a stage and
    // the arena screen for an arena battle.
    ASSERT_TRUE(waitForScene(mode == Fight::MODE_STAGE ? "Main" : "Arena", 1.5));
    if (mode == Fight::MODE_ARENA) {
        EXPECT_FALSE(findAll("Arena").empty());
    } else {
        // The stage's progress was reset when the battle began and nothing was booked.
        auto rows = WXSqlite::getInstance()->selectData("progress", "stage_normal", "id = 1");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["progress"], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Retreat, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "ToHome" : "ToArena"; });

TEST_F(FightScenario, ArenaScreenPutsTheSpeedBack)
{
    layBoard({});
    // The time scale belongs to the director's scheduler, not to a scene, so it survives
    // replaceScene. No battle is opened here; setting 5 by hand plays the part of one that left
    // its speed behind.
    engine::Director::getInstance()->getScheduler()->setTimeScale(5.0f);
    engine::Director::getInstance()->replaceScene(Arena::createScene());
    frames(2);
    EXPECT_EQ(sceneName(), "Arena");
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);
}

TEST_F(FightScenario, HeaderOverlaysGuidesAndTheSkillWindow)
{
    layBoard(kFireChain);
    // This counter decides which guide comes next, and the test walks it from 3 to 5: the touch on
    // the board shows one guide and makes it 4, closing the skill window shows the next and makes
    // it 5. The order of the steps below therefore matters.
    UD::saveInt("TutorialIDType4", 3);
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    advance(0.6);
    // A touch on the board shows the guide of the counter and raises it.
    tapCell(HexCell(4, 4));
    frames(1);
    auto* guide = dynamic_cast<TutorialType2Layer*>(tryFind("Fight[0]/#121"));
    ASSERT_NE(guide, nullptr) << dumpTree();
    EXPECT_EQ(guide->getText(), "なぞった色のキャラクターが攻撃するよ");
    EXPECT_EQ(UD::loadInt("TutorialIDType4"), 4);
    shot("guide");


    // The guide claims no touch; a header button takes it away.
    ASSERT_TRUE(tap("Fight[0]/helpButton"));
    frames(1);
    EXPECT_EQ(tryFind("Fight[0]/#121"), nullptr);
    ASSERT_FALSE(findAll("HelpLayer").empty());
    EXPECT_EQ(findAll("HelpLayer").front()->getLocalZOrder(), Fight::Z_OVERLAY);
    EXPECT_EQ(static_cast<HelpLayer*>(findAll("HelpLayer").front())->getPage(), 2);
    shot("help");
    ASSERT_TRUE(tap("Fight[0]/HelpLayer[0]/footerBG/backButton"));
    frames(1);
    EXPECT_TRUE(findAll("HelpLayer").empty());

    ASSERT_TRUE(tap("Fight[0]/statusButton"));
    frames(1);
    ASSERT_FALSE(findAll("StatusLayer").empty());
    // The running battle's values: the four members, each at its base values so far.
    auto* sheetList = dynamic_cast<engine::ui::ListView*>(tryFind("Fight[0]/formationLayer/statusList"));
    ASSERT_NE(sheetList, nullptr) << dumpTree();
    ASSERT_EQ(sheetList->getItems().size(), 4u);
    // Item 3 is the last of the four members, so this also shows that the list is filled to its
    // end.
    EXPECT_EQ(dynamic_cast<engine::Label*>(sheetList->getItem(3)->getChildByName("physicsAttack"))->getString(), "+0%");
    EXPECT_EQ(findAll("StatusLayer").front()->getLocalZOrder(), Fight::Z_OVERLAY);
    EXPECT_TRUE(findAll("WebViewADLayer").empty());
    shot("status");
    ASSERT_TRUE(tap("Fight[0]/formationLayer/footer/backButton"));
    frames(1);
    EXPECT_TRUE(findAll("StatusLayer").empty());
    EXPECT_EQ(sceneName(), "Fight");

    // The leader's icon opens its (empty) skill window; a second tap closes it.
    ASSERT_TRUE(tap("Fight[0]/#100/charaIcon"));
    frames(1);
    EXPECT_TRUE(mFight->mSkillWindowOpen);
    EXPECT_EQ(mFight->mSkillWindowSlot, 0);
    EXPECT_NE(tryFind("Fight[0]/skillsList"), nullptr);
    EXPECT_NE(tryFind("Fight[0]/#138/back"), nullptr);
    // The chosen member's icon stands 10 higher than at rest, 685 against 675, and must come back
    // down when the window closes.
    EXPECT_FLOAT_EQ(find("Fight[0]/#100")->getPositionY(), 685);
    EXPECT_FLOAT_EQ(find("Fight[0]/#10")->getPositionY(), 640);
    // With the cover up no panel can be traced while a skill is being chosen; closing the window
    // has to lift it again.
    EXPECT_TRUE(coverShown());
    EXPECT_EQ(dynamic_cast<ss::Player*>(find("Fight[0]/#0"))->getPlayAnimeName(), "chara1/win");
    ASSERT_TRUE(tap("Fight[0]/#100/charaIcon"));
    advance(0.1);
    EXPECT_FALSE(mFight->mSkillWindowOpen);
    // No slot is selected when the window is closed. -1 is used because 0 is the leader's slot.
    EXPECT_EQ(mFight->mSkillWindowSlot, -1);
    EXPECT_EQ(tryFind("Fight[0]/skillsList"), nullptr);
    EXPECT_FLOAT_EQ(find("Fight[0]/#100")->getPositionY(), 675);
    EXPECT_FALSE(coverShown());
    // Closed by the guide counter at 4: guide 4/4 follows.
    auto* next = dynamic_cast<TutorialType2Layer*>(tryFind("Fight[0]/#121"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getText(), "スキルはキャラをタップして使おう");
    EXPECT_EQ(UD::loadInt("TutorialIDType4"), 5);
}


// What a player must read and press in the header stays in sight: the boss count whole and
// clear of the boss button, and the header's buttons above an action's banner.
TEST_F(FightScenario, HeaderStaysReadableAndPressableUnderTheActionBanner)
{
    layBoard(kFireChain);
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Rect screen(engine::Vec2::ZERO, visible);
    // Both boxes are in the coordinates of their common parent, the battle scene, and can be
    // compared directly.
    const engine::Rect count = find("Fight[0]/#111")->getBoundingBox();
    const engine::Rect boss = find("Fight[0]/#110")->getBoundingBox();
    EXPECT_FALSE(count.intersectsRect(boss)) << "the boss count runs under the boss button";
    // For an upright rectangle the lower left and upper right corners are enough: if both lie on
    // the screen, so does all between them.
    EXPECT_TRUE(screen.containsPoint(count.origin) && screen.containsPoint(count.origin + engine::Vec2(count.size.width, count.size.height)))
        << "the boss count runs off the screen: " << count.getMinX() << " to " << count.getMaxX();

    shot("header");
    // A member's action shows its name at the top, as the skill use does.
    mFight->showCommentBox("フレイムスラッシュ");
    frames(1);
    shot("action banner");
    // Receives the reason when a node cannot be pressed, for the failure message.
    std::string why;
    for (const char* button : { "Fight[0]/retreatButton", "Fight[0]/helpButton", "Fight[0]/statusButton",
                                "Fight[0]/settingButton", "Fight[0]/#141" })
        EXPECT_TRUE(isPressable(button, &why)) << button << ": " << why;
    // The text takes no part in any press; the same test is used to show that nothing lies over
    // it. The buttons must be above the banner without hiding what it says.
    EXPECT_TRUE(isPressable("Fight[0]/commentBox/comment", &why)) << "the banner's text is hidden: " << why;
    // AUTO takes its press while the banner shows.
    ASSERT_TRUE(tap("Fight[0]/#141"));
    // A wave is being fought here, so the request is taken over within two frames instead of
    // waiting as it does between waves.
    frames(2);
    EXPECT_TRUE(mFight->mPuzzleAutoMode);
    EXPECT_NE(tryFind("Fight[0]/commentBox"), nullptr) << "the banner was still up";
}

// The board's hint pulses until the board is done with: not under the victory's banner.
TEST_F(FightScenario, TheHintStopsWhenTheBattleIsWon)
{
    layBoard(kFireChain);
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    readyWave();
    // The starting condition is checked first: without a visible hint the checks at the end would
    // pass and prove nothing.
    ASSERT_TRUE(mFight->mIsHintShown);
    ASSERT_NE(mFight->mHintSprites[0], nullptr);
    Common::getInstance()->mEffectCutFlag = true;
    // Makes the current wave count as the boss wave, so that its defeat clears the stage instead
    // of leading to the next wave.
    mFight->mBossFlag = true;
    // The line-up scripted by layBoard has two enemies, and both must fall for the wave to end.
    // The amount is huge so that one hit each is enough.
    for (int index = 0; index < 2; ++index)
        mFight->changeHP(1, index, 2, 1000000);
    ASSERT_GE(timeUntil([&] { return mFight->getChildByName("stageClear") != nullptr; }, 3), 0) << dumpTree();
    advance(2.5);
    shot("stage clear");
    EXPECT_FALSE(mFight->mIsHintShown);
    // The flag alone could be false while sprites are still on the board, so the scene's children
    // are searched too, picking the hint's sprites by their image and draw order.
    int hints = 0;
    for (engine::Node* child : mFight->getChildren())
        hints += child->getDumpDetail() == "puzzle/block_white.png" && child->getLocalZOrder() == 1 ? 1 : 0;
    EXPECT_EQ(hints, 0) << "the hint still pulses under the banner";
}

// Changes the installed resources before the start-up reads them, to reach cases the sample set
// does not have.
class PartyOnTheField : public FightScenario {
protected:
    void seed(const std::string& dir) override
    {
        // The base version must run first: it installs the sample files that are then replaced and
        // removed here.
        FightScenario::seed(dir);
        // Level 5 of charas 1 and 2 at the label's width limit; chara 3 without its animation.
        for (const auto& [chara, hp] : { std::pair<int, int> { 1, 10000 }, { 2, 9999 } }) {
            // Two heading lines, column names and then their types, followed by one row per level.
            // The HP is the same at each level, so the members' level 5 gives exactly the number
            // in the pair, as in "5,0,0,0,0,0,10000,10,10,1.0".
            std::string table = "level,a,b,c,d,e,hp,attack,defense,speed\nint,int,int,int,int,int,float,float,float,float\n";
            for (int level = 1; level <= 5; ++level)
                table += std::to_string(level) + ",0,0,0,0,0," + std::to_string(hp) + ",10,10,1.0\n";
            // The temporary stream is destroyed at the end of the statement, which flushes and
            // closes the file before anything reads it.
            std::ofstream(dir + "resource/csv/chara/chara_" + std::to_string(chara) + ".csv") << table;
        }
        std::filesystem::remove_all(dir + "resource/ss/chara/chara3");
    }
};

TEST_F(PartyOnTheField, HpLabelsNarrowFromTenThousandAndAMissingAnimationUsesThePlaceholder)
{
    layBoard({});
    ASSERT_TRUE(open(Fight::MODE_STAGE));
    // The two values sit on either side of the limit: 9999 keeps its full width at -48, while
    // 10000, one digit longer, is narrowed to 0.7 and moved 8 to the right.
    struct Case {
        int slot;
        const char* text;
        float scaleX, x;
    } cases[] = { { 0, "10000", 0.7f, -40 }, { 1, "9999", 1.0f, -48 } };
    for (const Case& c : cases) {
        auto* label = dynamic_cast<engine::Label*>(find("Fight[0]/#" + std::to_string(10 + c.slot) + "/hp"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scaleX) << c.text;
        EXPECT_FLOAT_EQ(label->getPositionX(), c.x) << c.text;
        EXPECT_FLOAT_EQ(label->getPositionY(), 11) << c.text;
    }
    // Slot 2 holds character 3, whose animation folder was removed. The id falls back to 0, and
    // the body then loads "chara0" and runs in like the others.
    EXPECT_EQ(Common::getInstance()->mUserCharaStatuses[2]["SSID"], 0);
    auto* body = dynamic_cast<ss::Player*>(find("Fight[0]/#2"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getDataKey(), "chara0");
    EXPECT_EQ(body->getPlayAnimeName(), "chara0/run");
}

} // namespace
