// The road into the formation and back home, the member buttons and where their screens go,
// the leader change, the back button by scene and the sub-screen host's words.
#include "game/character/FormationScenario.h"

#include "character/CharaMoreDetailLayer.h"
#include "character/BuildupLayer.h"
#include "character/EvolutionLayer.h"
#include "character/StatusLayer.h"
#include "character/SwapLayer.h"
#include "character/SynthesisLayer.h"
#include "character/UserCharaSkillListLayer.h"
#include "gacha_shop/ShopLayer.h"
#include "home/HelpLayer.h"
#include "home/Main.h"

#include "engine/scene/Sprite.h"

namespace {

// Drives the formation screen by tapping buttons at node paths, then compares database rows, saved
// counters and the node tree with what the tap should have left. The fixtures seed the party rows
// first, since the screens show what the database holds when they open. Most routes run inside the
// MainSub host, where a screen opened from the formation becomes either the host's newest child
// or, for evolution, the formation's own. The remaining tests put the formation over scenes of
// other names, or open the host with a word that selects its screen.
class FormationRoad : public FormationScenario {
protected:
    // The wallet matches one purchase: character 1 at level 4 costs 4 x 50 = 200 coins, so the
    // level-up in the round trip succeeds and spends everything. The second member starts without
    // the leader flag, which leaves its leader button available to tap.
    void seedMore(const std::string&) override
    {
        ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "stage_type = 1, stage_id = 5", "id = 1"));
        mLeader = addCharacter(1, 4, 1, 1);
        mSecond = addCharacter(2, 1, 2, 0);
        setWallet(200, 0);
    }
    int mLeader = 0;
    int mSecond = 0;
};

// The seeded stage 5 is overwritten with stage 1 before Main is created, which puts the player
// below stage three. The tap must then advance TutorialID from 3 to 4 as well as open the host,
// whose background is bg_1 instead of the bg_3 that stage 5 gives.
TEST_F(FormationRoad, TheChangeButtonMovesTheMainTutorialOnBeforeStageThree)
{
    ASSERT_TRUE(WXSqlite::getInstance()->updateData("user_parameter", "stage_id = 1", "id = 1"));
    UD::saveInt("TutorialID", 3);
    show([] { return Main::createScene(); });
    ASSERT_TRUE(tap("Main[0]/changeButton"));
    EXPECT_EQ(UD::loadInt("TutorialID"), 4);
    ASSERT_TRUE(settledOn("MainSub"));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(find("MainSub[0]/background"))->getDumpDetail(), "bg/bg_1.png");
}

// Both kinds of change are made on one visit, so the way home is tested after the formation has
// written to the database. Entering is waited for with settledOn; leaving must need no such wait.
TEST_F(FormationRoad, FromHomeThroughLevelUpAndLeaderBackHomeWithoutAFade)
{
    show([] { return Main::createScene(); });
    ASSERT_TRUE(tap("Main[0]/changeButton"));
    ASSERT_TRUE(settledOn("MainSub"));
    auto* background = dynamic_cast<engine::Sprite*>(find("MainSub[0]/background"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getDumpDetail(), "bg/bg_3.png"); // stage 5's background column
    EXPECT_NE(engine::Audio::getInstance()->getBackgroundMusicPath().find("bgm_back"), std::string::npos);
    // The background and the formation, nothing else.
    EXPECT_EQ(find("MainSub[0]")->getChildrenCount(), 2u);

    ASSERT_TRUE(tap(slot(mLeader) + "/levelUpButton"));
    EXPECT_EQ(levelOf(mLeader), 5);
    // Both rows are read back, because setting the new flag without clearing the old one would
    // leave two leaders.
    ASSERT_TRUE(tap(slot(mSecond) + "/leaderButton"));
    EXPECT_EQ(value("leader_flag", "user_character", "id = " + std::to_string(mSecond)), 1);
    EXPECT_EQ(value("leader_flag", "user_character", "id = " + std::to_string(mLeader)), 0);

    ASSERT_TRUE(tap(std::string(kFormation) + "/LayerColor[0]/footer/backButton"));
    // No transition may be running right after the tap. The single frame that follows is enough
    // for the director to swap the scenes, so Main is already the running one.
    EXPECT_EQ(engine::Director::getInstance()->getTransition(), nullptr);
    frames(1);
    EXPECT_EQ(sceneName(), "Main");
}

struct LeaderCase {
    const char* name;
    std::vector<int> flags; // leader_flag of members 1-3
};

// Seeding reads the parameter, so member i stands in place i + 1 with flags[i]. The ids are kept
// in that same order, and mIds[2] is the third member, unflagged in every case.
class LeaderChange : public FormationScenario, public ::testing::WithParamInterface<LeaderCase> {
protected:
    void seedMore(const std::string&) override
    {
        for (int i = 0; i < 3; ++i)
            mIds.push_back(addCharacter(i + 1, 1, i + 1, GetParam().flags[i]));
    }
    std::vector<int> mIds;
};

// The third member takes the lead, and the outcome must be the same whatever flags the party began
// with. The query counts flagged party rows instead of reading just the tapped one, which catches
// a flag left on another member.
TEST_P(LeaderChange, LeavesExactlyOneLeaderInTheDatabaseAndOnScreen)
{
    openFormation();
    scrollTo(2);
    ASSERT_TRUE(tap(slot(mIds[2]) + "/leaderButton"));
    auto leaders = WXSqlite::getInstance()->selectData("id", "user_character", "deck_number > 0 AND leader_flag = 1");
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0]["id"], mIds[2]);
    for (int id : mIds) {
        // Icon and button are opposites: the leader shows the icon, the others show an enabled
        // button. Checking visibility and enabled state separately catches a hidden button that
        // still accepts a press.
        const bool leads = id == mIds[2];
        EXPECT_EQ(find(slot(id) + "/leaderIcon")->isVisible(), leads) << id;
        EXPECT_EQ(find(slot(id) + "/leaderButton")->isVisible(), !leads) << id;
        EXPECT_EQ(button(slot(id) + "/leaderButton")->isEnabled(), !leads) << id;
    }
}

// With twoFlagged, clearing a single old leader would still leave two after the tap. With noLeader
// there is no flag to clear, and the change must work all the same.
INSTANTIATE_TEST_SUITE_P(Parties, LeaderChange,
    ::testing::Values(LeaderCase{"oneLeader", {1, 0, 0}}, LeaderCase{"twoFlagged", {1, 1, 0}},
                      LeaderCase{"noLeader", {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The name alone cannot tell a rebuilt scene from one left alone: from Main the name afterwards is
// Main again, yet the scene must be a new object. The replaced flag covers that difference.
struct BackCase {
    const char* scene;
    const char* after; // the running scene's name afterwards
    bool replaced;
};

class BackByScene : public FormationScenario, public ::testing::WithParamInterface<BackCase> {
protected:
    void seedMore(const std::string&) override { addCharacter(1, 1, 1, 1); }
};

// The formation must be gone in every case, but only Stage keeps its scene object. There the back
// button just removes the screen.
TEST_P(BackByScene, RebuildsHomeOrArenaOrOnlyLeaves)
{
    const BackCase& c = GetParam();
    showOverRoot(c.scene, [] { return FormationLayer::create(); });
    engine::Scene* before = getRunningScene();
    ASSERT_TRUE(tap("Layer[0]/formationLayer/LayerColor[0]/footer/backButton"));
    EXPECT_EQ(engine::Director::getInstance()->getTransition(), nullptr);
    frames(1);
    EXPECT_EQ(sceneName(), c.after);
    EXPECT_EQ(getRunningScene() != before, c.replaced);
    EXPECT_TRUE(findAll("FormationLayer").empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, BackByScene,
    ::testing::Values(BackCase{"Main", "Main", true}, BackCase{"MainSub", "Main", true},
                      BackCase{"Arena", "Arena", true}, BackCase{"Stage", "Stage", false}),
    [](const auto& info) { return std::string(info.param.scene); });

class MemberButtons : public FormationScenario {
protected:
    void seedMore(const std::string&) override
    {
        mId = addCharacter(1, 1, 1, 1);
        evolve(mId, 1);
    }
    int mId = 0;
};

// Every opened screen must be the host's newest child at OVERLAY_Z. The type check is joined by a
// mode or base id where the class alone would not prove that the right button was wired.
TEST_F(MemberButtons, OpenTheirScreensAboveTheFormation)
{
    openFormation();
    struct Opens {
        std::string button;
        std::function<bool(engine::Node*)> is;
    };
    const std::string header = std::string(kFormation) + "/headerBG/";
    // The returned check holds mode by value, since it is called after this lambda has returned
    // and its parameter is gone.
    auto shop = [](int mode) {
        return [mode](engine::Node* node) {
            auto* opened = dynamic_cast<ShopLayer*>(node);
            return opened && opened->getMode() == mode;
        };
    };
    const int id = mId;
    const Opens cases[] = {
        {slot(mId) + "/skillListButton", [](engine::Node* node) { return dynamic_cast<UserCharaSkillListLayer*>(node); }},
        {slot(mId) + "/detailButton", [](engine::Node* node) { return dynamic_cast<CharaMoreDetailLayer*>(node); }},
        {slot(mId) + "/synthesisButton",
         [id](engine::Node* node) {
             auto* opened = dynamic_cast<SynthesisLayer*>(node);
             return opened && opened->mBaseID == id;
         }},
        {header + "diamondBG/diamondPlus", shop(1)},
        {header + "coinBG/coinPlus", shop(2)},
    };
    engine::Node* host = find("MainSub[0]");
    for (const Opens& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(tap(c.button));
        // The newest child of the formation's parent, above the formation.
        engine::Node* opened = host->getChildren().back();
        EXPECT_TRUE(c.is(opened)) << dumpTree();
        EXPECT_EQ(opened->getLocalZOrder(), FormationLayer::OVERLAY_Z);
        // The screen is taken away before the next round, so the formation is uncovered for the
        // next tap and the newest child is that tap's own result.
        opened->removeFromParent();
        frames(1);
    }

    // The swap screen of the member, and of an empty place, above the formation.
    for (bool empty : { false, true }) {
        // The party has one member, so the empty place is the next list item and has to be
        // scrolled to. Its swap screen carries member id 0, meaning that no one is replaced.
        if (empty)
            scrollTo(1);
        ASSERT_TRUE(tap((empty ? item(list(), "emptySlot") : slot(mId)) + "/swapButton"));
        auto* swap = dynamic_cast<SwapLayer*>(host->getChildren().back());
        ASSERT_NE(swap, nullptr) << dumpTree();
        EXPECT_EQ(swap->mMemberID, empty ? 0 : mId);
        EXPECT_EQ(swap->getLocalZOrder(), FormationLayer::OVERLAY_Z);
        ASSERT_TRUE(tap("MainSub[0]/SwapLayer[0]/footer/backButton"));
        frames(1);
    }
}

// Evolution hangs on the formation itself, unlike the screens above, which hang on the host. Its
// back button swaps the whole formation for a new one, so the old pointer is kept only to show
// that the object differs.
TEST_F(MemberButtons, EvolutionOpensOnTheFormationAndItsBackRebuildsIt)
{
    openFormation();
    engine::Node* old = find(kFormation);
    ASSERT_TRUE(tap(slot(mId) + "/evolutionButton"));
    auto* evolution = dynamic_cast<EvolutionLayer*>(old->getChildren().back());
    ASSERT_NE(evolution, nullptr) << dumpTree();
    EXPECT_EQ(evolution->getUserCharaId(), mId);
    EXPECT_EQ(evolution->getLocalZOrder(), FormationLayer::OVERLAY_Z);
    ASSERT_TRUE(tap(std::string(kFormation) + "/EvolutionLayer[0]/footerBG/backButton"));
    frames(1);
    auto formations = findAll("FormationLayer");
    ASSERT_EQ(formations.size(), 1u);
    EXPECT_NE(formations[0], old);
    EXPECT_EQ(formations[0]->getParent(), find("MainSub[0]"));
    EXPECT_EQ(formations[0]->getLocalZOrder(), FormationLayer::OVERLAY_Z);
}

// A plain node with the guide's tag is enough, because removal goes by tag. At step 14 the node is
// still found after the tap; at step 15 the lookup gives null. The counter is saved before each
// opening.
TEST_F(MemberButtons, EvolutionClearsTheGuideOnlyAtTutorialStep15)
{
    for (int step : {14, 15}) {
        SCOPED_TRACE(step);
        UD::saveInt("TutorialID", step);
        openFormation();
        engine::Node* formation = find(kFormation);
        formation->addChild(engine::Node::create(), FormationLayer::OVERLAY_Z, FormationLayer::GUIDE_TAG);
        ASSERT_TRUE(tap(slot(mId) + "/evolutionButton"));
        EXPECT_EQ(formation->getChildByTag(FormationLayer::GUIDE_TAG) == nullptr, step == 15);
    }
}

struct Word {
    const char* word;
    std::function<bool(engine::Node*)> shows; // null: only the background
};

// A null node also fails the check, since dynamic_cast of null gives null.
template <class T> std::function<bool(engine::Node*)> is()
{
    return [](engine::Node* node) { return dynamic_cast<T*>(node) != nullptr; };
}

class HostWord : public FormationScenario, public ::testing::WithParamInterface<Word> {
protected:
    // The stage is set in Common before the scene is created, without the database or the home
    // screen taking part.
    void openHost(const std::string& word)
    {
        Common::getInstance()->mStageType = 1;
        Common::getInstance()->mStageID = 5;
        show([word] { return MainSub::createScene(word); });
    }
};

TEST_P(HostWord, ShowsItsScreenOverTheStageBackground)
{
    openHost(GetParam().word);
    engine::Node* host = find("MainSub[0]");
    ASSERT_NE(host->getChildByName("background"), nullptr);
    const auto& shown = GetParam().shows;
    // The background always counts as one child, so a word with a screen gives 2 and one without
    // gives 1. This stops the test early, as the last child would otherwise be the background
    // itself.
    ASSERT_EQ(host->getChildrenCount(), shown ? 2u : 1u) << dumpTree();
    if (shown) {
        EXPECT_TRUE(shown(host->getChildren().back()));
        EXPECT_EQ(host->getChildren().back()->getLocalZOrder(), 0);
    }
}

// Words that share a class are told apart by state: shopJewel is shop mode 1, shopGold is mode 2,
// and help must open at page 2. The nullptr given for party makes an empty function, which the
// test reads as no screen expected.
INSTANTIATE_TEST_SUITE_P(Words, HostWord,
    ::testing::Values(Word{"formation", is<FormationLayer>()}, Word{"buildup", is<BuildupLayer>()},
                      Word{"help", [](engine::Node* node) {
                               auto* help = dynamic_cast<HelpLayer*>(node);
                               return help && help->getPage() == 2;
                           }},
                      Word{"shopJewel", [](engine::Node* node) {
                               auto* shop = dynamic_cast<ShopLayer*>(node);
                               return shop && shop->getMode() == 1;
                           }},
                      Word{"shopGold", [](engine::Node* node) {
                               auto* shop = dynamic_cast<ShopLayer*>(node);
                               return shop && shop->getMode() == 2;
                           }},
                      Word{"status", is<StatusLayer>()}, Word{"party", nullptr}),
    [](const auto& info) { return std::string(info.param.word); });

// Uses the scenario directly, with no member seeded, because the way out of help does not depend
// on the party.
TEST_F(FormationScenario, HelpInTheHostLeavesHomeByItsBackButton)
{
    Common::getInstance()->mStageType = 1;
    Common::getInstance()->mStageID = 5;
    show([] { return MainSub::createScene("help"); });
    ASSERT_TRUE(tap("MainSub[0]/HelpLayer[0]/footerBG/backButton"));
    frames(1);
    EXPECT_EQ(sceneName(), "Main");
}

} // namespace
