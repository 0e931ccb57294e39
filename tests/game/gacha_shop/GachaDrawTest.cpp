// Draws from the gacha screen: the database before and after, the presentations driven by
// their frames and by touches, and draws that store nothing.
#include "game/gacha_shop/GachaScenario.h"

#include "gacha_shop/Gacha11AnimationLayer.h"
#include "gacha_shop/Gacha11AnimationResultLayer.h"

#include "sskit/SS5Player.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Follows a press of the draw button through the database, the layer shown above the gacha screen
// and the fresh screen at the end. A test sets the balance, opens a kind and presses the button,
// with the random source fixed first where the drawn character matters. One frame later the rows,
// the balance and the log can be read. From there the presentation is followed by polling its
// state while time advances, or moved on by touches. The balance must be set before the screen
// opens, because the button is enabled or not by the balance found then.
const std::string kSingle = "Gacha[0]/GachaAnimationLayer[0]";

class GachaDraw : public GachaScenario {
protected:
    // The tree is searched again on each call, so the result is null before a draw and after the
    // presentation is gone. A pointer kept across the last touch would outlive its layer.
    GachaAnimationLayer* single() const { return dynamic_cast<GachaAnimationLayer*>(tryFind(kSingle)); }
    // -1 stands for no presentation, so waiting for a real state simply goes on while the layer is
    // missing.
    int state() const { return single() ? single()->getState() : -1; }
    bool waitForState(int wanted, double seconds)
    {
        return presentation::waitFor(
            *this, [&] { return state() == wanted; }, seconds);
    }
    // Index among the presentation's children of the child named name; -1 without one.
    long childIndex(const std::string& name) const
    {
        // single() is used unchecked here, so a presentation must be on the screen when this is
        // called. A higher index means the child is drawn later, which is how the tests tell that
        // one picture lies above another.
        const auto& children = single()->getChildren();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i]->getName() == name)
                return static_cast<long>(i);
        return -1;
    }
    // Takes the id of the stored user_character row, not the chara_id. The set makes the
    // comparison independent of the order in which the rows come back.
    std::set<int> skillsOf(int userCharaId) const
    {
        std::set<int> skills;
        for (auto& row : WXSqlite::getInstance()->selectData(
                 "skill_id", "character_skill", "user_character_id = " + std::to_string(userCharaId)))
            skills.insert(row["skill_id"]);
        return skills;
    }
};

// In "gacha" (total 222) a draw of 4 gives r = 5, the row of character 4 at level 5, rarity 4.
constexpr uint32_t kDrawsFour = 4;

TEST_F(GachaDraw, ASingleDrawIsStoredAndChargedThenShownToItsPanel)
{
    // A single draw costs 10, so 25 diamonds leave 15, a balance that neither a free draw nor a
    // double charge would give.
    setBalance(25, 0);
    openKind(1);
    drawAlways(kDrawsFour);
    ASSERT_EQ(rows("user_character"), 0u);
    ASSERT_TRUE(tap("Gacha[0]/drawButton"));
    frames(1);

    auto stored
        = WXSqlite::getInstance()->selectData("id, chara_id, level, deck_number, leader_flag", "user_character", "1");
    // Only one frame has passed since the press, so the character is stored before the show has
    // played, not at its end.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["chara_id"], 4);
    EXPECT_EQ(stored[0]["level"], 5);
    EXPECT_EQ(stored[0]["deck_number"], 0);
    EXPECT_EQ(stored[0]["leader_flag"], 0);
    // The sample's characters learn a skill at level 1 and another at 5.
    EXPECT_EQ(skillsOf(stored[0]["id"]), (std::set<int> { 4, 6 }));
    // The book is keyed by the character's own id, while user_character hands out a new id for
    // each copy owned.
    EXPECT_EQ(value("id", "character_book", "id = 4"), 4);
    EXPECT_EQ(balance("diamond"), 15);
    EXPECT_EQ(labelText("Gacha[0]/headerBG/diamondBG/diamond"), "15") << "the header follows at once";
    EXPECT_TRUE(hostHeard("doFunctionWithArg|GAIEvent|gacha|gacha||"));
    ASSERT_NE(single(), nullptr) << dumpTree();
    EXPECT_EQ(single()->getParent()->getChildren().back(), single()) << "the presentation lies above the screen";
    EXPECT_EQ(state(), GachaAnimationLayer::START);

    // Left alone, the start hands over to the ball after its frame 300, the skip picture above it.
    engine::Audio::getInstance()->clearRecords();
    ASSERT_TRUE(waitForState(GachaAnimationLayer::BALL, 5));
    EXPECT_EQ(effectCount("se_gacha"), 1);
    // Both pictures must be there for this to mean anything: a missing skip picture would give -1
    // and fail the comparison.
    EXPECT_GT(childIndex("gachaSkippable"), childIndex("gachaBall"));
    EXPECT_NE(childIndex("gachaStart"), -1) << "the start stays, frozen";
    // The ball's end starts the opening; touches during the opening do nothing.
    ASSERT_TRUE(waitForState(GachaAnimationLayer::OPENING, 2));
    EXPECT_EQ(childIndex("gachaBall"), -1);
    EXPECT_EQ(childIndex("gachaSkippable"), -1);
    presentation::touchScreen(*this);
    EXPECT_EQ(state(), GachaAnimationLayer::OPENING);
    ASSERT_TRUE(waitForState(GachaAnimationLayer::REVEALED, 3));
    // The records were last cleared before the ball, so this count covers ball and opening
    // together. The 4 at the end of the name is the rarity of the drawn character.
    EXPECT_EQ(effectCount("se_gacha_get_4"), 1);
    ASSERT_NE(tryFind(kSingle + "/frameMoreDetail"), nullptr);
    // The panel is already built and filled at the reveal but hidden, so its level label can be
    // read before the touch that shows it.
    EXPECT_FALSE(find(kSingle + "/frameMoreDetail")->isVisible());
    EXPECT_EQ(labelText(kSingle + "/frameMoreDetail/level"), "Lv.5/30");

    presentation::touchScreen(*this);
    EXPECT_EQ(state(), GachaAnimationLayer::PANEL);
    EXPECT_TRUE(find(kSingle + "/frameMoreDetail")->isVisible());
    advance(0.5);
    shot("reveal-with-panel");
    // The info button opens the skill list above the show, which stays where it is.
    ASSERT_TRUE(tap(kSingle + "/frameMoreDetail/info"));
    frames(1);
    auto lists = findAll("SkillListLayer");
    ASSERT_EQ(lists.size(), 1u) << dumpTree();
    EXPECT_EQ(lists[0]->getParent(), gacha());
    EXPECT_EQ(lists[0]->getLocalZOrder(), Gacha::OVERLAY_Z);
    // The press on the button must not count as a touch on the screen as well, since a touch in
    // PANEL would end the show.
    EXPECT_EQ(state(), GachaAnimationLayer::PANEL);
    // The list is taken off the tree directly, so that the touch below meets the panel and not the
    // list.
    lists[0]->removeFromParent();
    frames(1);

    // This touch replaces the whole screen. gacha() searches the tree again, so the checks below
    // read the new screen and its header built from the stored balance.
    presentation::touchScreen(*this);
    ASSERT_NE(gacha(), nullptr);
    EXPECT_EQ(single(), nullptr) << "a new screen of the same kind";
    EXPECT_EQ(gacha()->getKind(), 1);
    EXPECT_EQ(labelText("Gacha[0]/headerBG/diamondBG/diamond"), "15");
}

TEST_F(GachaDraw, TouchesSkipTheStartAndTheBallButNeverTheOpening)
{
    // Two rounds at 10 diamonds each use up the 20 exactly, which the last check confirms. No
    // random source is fixed, as the steps are the same for any character.
    setBalance(20, 0);
    openKind(4);
    for (int skipIn : { GachaAnimationLayer::START, GachaAnimationLayer::BALL }) {
        ASSERT_TRUE(tap("Gacha[0]/drawButton"));
        frames(1);
        ASSERT_TRUE(waitForState(skipIn, 5)) << skipIn;
        // Cleared on arrival in the state to be skipped. For START the ball has not sounded yet
        // and must not sound later; for BALL its sound is already past and must not repeat.
        engine::Audio::getInstance()->clearRecords();
        presentation::touchScreen(*this);
        EXPECT_EQ(state(), GachaAnimationLayer::OPENING) << skipIn;
        EXPECT_EQ(childIndex("gachaBall"), -1) << skipIn;
        if (skipIn == GachaAnimationLayer::START)
            EXPECT_EQ(childIndex("gachaStart"), -1) << "a skipped start is removed";
        else
            EXPECT_NE(childIndex("gachaStart"), -1) << "a finished start stays, frozen";
        EXPECT_EQ(effectCount("se_gacha"), 0) << skipIn;
        // Half a second is short of the opening's end, so a touch that had merely been delayed
        // would show here as an early reveal.
        advance(0.5);
        EXPECT_EQ(state(), GachaAnimationLayer::OPENING) << "the opening runs to frame 100";
        ASSERT_TRUE(waitForState(GachaAnimationLayer::REVEALED, 3)) << skipIn;
        // The first touch shows the panel and the second builds a new screen, whose draw button
        // the next round presses.
        presentation::touchScreen(*this);
        presentation::touchScreen(*this);
        ASSERT_NE(gacha(), nullptr);
        EXPECT_EQ(gacha()->getKind(), 4);
    }
    EXPECT_EQ(rows("user_character"), 2u);
    EXPECT_EQ(balance("diamond"), 0);
}

TEST_F(GachaDraw, TheSpecialGachaTakesCrystalsAndStartsItsOwnWay)
{
    // The price of this kind is 10 crystals. The 30 diamonds are there to show that the other
    // currency stays untouched.
    setBalance(30, 10);
    openKind(3);
    ASSERT_TRUE(tap("Gacha[0]/drawButton"));
    frames(1);
    EXPECT_EQ(rows("user_character"), 1u);
    EXPECT_EQ(balance("crystal"), 0);
    EXPECT_EQ(balance("diamond"), 30);
    EXPECT_TRUE(hostHeard("doFunctionWithArg|GAIEvent|gacha|spgacha||"));
    auto* start = dynamic_cast<ss::Player*>(find(kSingle + "/gachaStart"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getDataKey(), "ss_gacha_start2");
    // Kept as it is: the crystal refresh does not reach a header on the screen itself, so the
    // label shows the old balance until the screen is built again.
    EXPECT_EQ(labelText("Gacha[0]/headerBG/crystalBG/crystal"), "10");
    // One wait spans start, ball and opening without a touch, hence the longer limit of 8 seconds.
    ASSERT_TRUE(presentation::waitFor(
        *this, [&] { return state() == GachaAnimationLayer::REVEALED; }, 8));
    presentation::touchScreen(*this);
    presentation::touchScreen(*this);
    ASSERT_NE(gacha(), nullptr);
    EXPECT_EQ(labelText("Gacha[0]/headerBG/crystalBG/crystal"), "0");
}

TEST_F(GachaDraw, AnElevenDrawShowsItsBallsThenEachCharacterInDrawOrder)
{
    setBalance(100, 0);
    openKind(2);
    // 221 gives r = 222 of 222, the first row (character 1, rarity 1) ten times; of the
    // guarantee's 8 it gives r = 6, character 4 of rarity 4.
    drawAlways(221);
    ASSERT_TRUE(tap("Gacha[0]/drawButton"));
    frames(1);
    // The condition is handed on as SQL text, so the ordering can ride along in it. Ids rise with
    // each insert, which makes the order of ids the order of the draws.
    auto stored = WXSqlite::getInstance()->selectData("chara_id", "user_character", "1 ORDER BY id");
    ASSERT_EQ(stored.size(), 11u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(stored[i]["chara_id"], 1) << i;
    EXPECT_EQ(stored[10]["chara_id"], 4) << "the guaranteed eleventh";
    // Eleven characters were stored but only 1 and 4 are different ones, so repeated draws add no
    // further row to the book.
    EXPECT_EQ(rows("character_book"), 2u);
    EXPECT_EQ(balance("diamond"), 0);
    EXPECT_TRUE(hostHeard("doFunctionWithArg|GAIEvent|gacha|gacha_eleven||"));

    // This pointer is good only until the result layer takes over; after that the layer is looked
    // up by name and must be gone.
    auto* balls = dynamic_cast<Gacha11AnimationLayer*>(tryFind("Gacha[0]/Gacha11AnimationLayer[0]"));
    ASSERT_NE(balls, nullptr) << dumpTree();
    engine::Audio::getInstance()->clearRecords();
    ASSERT_TRUE(presentation::waitFor(
        *this, [&] { return balls->getState() == Gacha11AnimationLayer::BALLS; }, 5));
    int ballCount = 0;
    for (engine::Node* child : balls->getChildren())
        ballCount += child->getName() == "gachaBall" ? 1 : 0;
    EXPECT_EQ(ballCount, 11);
    EXPECT_EQ(effectCount("se_gacha"), 11) << "one per ball, all in one frame";
    EXPECT_EQ(balls->getChildren().back()->getName(), "gachaSkippable");
    shot("eleven-balls");

    // The first ball's end hands over.
    const std::string result = "Gacha[0]/Gacha11AnimationResultLayer[0]";
    ASSERT_TRUE(waitForNode(result, 2)) << dumpTree();
    EXPECT_TRUE(findAll("Gacha11AnimationLayer").empty());
    // One layer reveals the eleven characters in turn, so this pointer holds for the whole loop
    // and only its index moves. The parts below gachaFinLayer are looked up by path again in each
    // round.
    auto* reveal = dynamic_cast<Gacha11AnimationResultLayer*>(find(result));
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(reveal->getIndex(), i);
        presentation::touchScreen(*this);
        EXPECT_EQ(reveal->getState(), Gacha11AnimationResultLayer::OPENING) << "no skip of opening " << i;
        ASSERT_TRUE(presentation::waitFor(
            *this, [&] { return reveal->getState() == Gacha11AnimationResultLayer::REVEALED; }, 3))
            << i;
        ASSERT_NE(tryFind(result + "/gachaFinLayer/rare"), nullptr) << i;
        // Two touches per character: this one shows the panel, the one at the end of the loop
        // moves on to the next index.
        presentation::touchScreen(*this);
        EXPECT_TRUE(find(result + "/gachaFinLayer/frameMoreDetail")->isVisible()) << i;
        // The eleventh has no successor. Leaving the loop with its panel still open lets the
        // single touch after the loop be the one that builds the new screen.
        if (i == 10) {
            EXPECT_EQ(labelText(result + "/gachaFinLayer/frameMoreDetail/name"), "ひかり") << "character 4 comes last";
            shot("eleventh-with-panel");
            break;
        }
        presentation::touchScreen(*this);
    }
    presentation::touchScreen(*this);
    ASSERT_NE(gacha(), nullptr);
    EXPECT_TRUE(findAll("Gacha11AnimationResultLayer").empty());
    EXPECT_EQ(gacha()->getKind(), 2);
}

// A downloaded set whose start and openings end before frames 300 and 100.
class ShortAnimations : public GachaDraw {
protected:
    void seedMore(const std::string& dir) override
    {
        // Writes a file holding one animation. For the start the pieces join to an entry
        // "ss_gacha/start" with 60 fps, 30 frames and the picture
        // ss/gacha/ss_gacha_start/ss_gacha_start_0.png.
        auto write = [&](const std::string& key, const std::string& anime, int frames) {
            std::ofstream(dir + "resource/ss/gacha/" + key + "/" + key + ".ssbp")
                << R"({"animations": {")" << anime << R"(": {"fps": 60, "frames": )" << frames
                << R"(, "pictures": ["ss/gacha/)" << key << "/" << key << R"(_0.png"]}}})";
        };
        write("ss_gacha_start", "ss_gacha/start", 30);
        std::string openings;
        // The test leaves the draw to chance, so the openings of the five balls are all shortened,
        // whichever rarity comes up.
        for (int ball = 1; ball <= 5; ++ball)
            openings += std::string(ball > 1 ? ", " : "") + "\"ss_gacha/ball" + std::to_string(ball)
                + "_open\": {\"fps\": 60, \"frames\": 20, \"pictures\": []}";
        std::ofstream(dir + "resource/ss/gacha/ss_gacha_fin/ss_gacha_fin.ssbp")
            << "{\"animations\": {" << openings << "}}";
    }
};

TEST_F(ShortAnimations, TheirEndCountsAsTheFramesWaitedFor)
{
    // Pays for one single draw at 10 and one eleven-draw at 100.
    setBalance(110, 0);
    openKind(1);
    ASSERT_TRUE(tap("Gacha[0]/drawButton"));
    frames(1);
    // 30 frames at 60 fps last half a second, which fits the limit of one second. Waiting on for
    // frame 300 would not.
    ASSERT_TRUE(waitForState(GachaAnimationLayer::BALL, 1)) << "the start ended at frame 30";
    ASSERT_TRUE(waitForState(GachaAnimationLayer::OPENING, 2));
    presentation::touchScreen(*this);
    EXPECT_EQ(state(), GachaAnimationLayer::OPENING) << "the opening still takes no touch";
    // 20 frames at 60 fps take a third of a second, whereas 100 frames would need about 1.7
    // seconds and miss the limit.
    ASSERT_TRUE(waitForState(GachaAnimationLayer::REVEALED, 1)) << "the opening ended at frame 20";
    presentation::touchScreen(*this);
    presentation::touchScreen(*this);
    ASSERT_NE(gacha(), nullptr);

    openKind(2);
    ASSERT_TRUE(tap("Gacha[0]/drawButton"));
    frames(1);
    auto* balls = dynamic_cast<Gacha11AnimationLayer*>(tryFind("Gacha[0]/Gacha11AnimationLayer[0]"));
    ASSERT_NE(balls, nullptr);
    ASSERT_TRUE(presentation::waitFor(
        *this, [&] { return balls->getState() == Gacha11AnimationLayer::BALLS; }, 1));
    const std::string result = "Gacha[0]/Gacha11AnimationResultLayer[0]";
    ASSERT_TRUE(waitForNode(result, 2)) << dumpTree();
    auto* reveal = dynamic_cast<Gacha11AnimationResultLayer*>(find(result));
    ASSERT_TRUE(presentation::waitFor(
        *this, [&] { return reveal->getState() == Gacha11AnimationResultLayer::REVEALED; }, 1));
}

TEST_F(GachaDraw, ADrawThatCannotBeStoredOrPaidShowsNothingAndTakesNothing)
{
    struct Case {
        const char* what;
        int kind;
        int balanceAtBuild;
        int balanceAtPress;
        const char* refused;
        const char* logged;
    };
    // The first two cases have money but a table that refuses the insert; the last two have
    // working tables but a balance one below the price.
    const Case cases[] = {
        { "a skill cannot be written", 1, 10, 10, "character_skill", "could not be stored" },
        { "the book cannot be written, eleven", 2, 100, 100, "character_book", "could not be stored" },
        { "spent in the shop after the screen was built", 1, 10, 9, nullptr, "no row changed" },
        { "spent before an eleven-draw", 9, 100, 99, nullptr, "no row changed" },
    };
    drawAlways(kDrawsFour);
    for (const Case& c : cases) {
        setBalance(c.balanceAtBuild, 0);
        openKind(c.kind);
        // Changes the stored balance behind the open screen. Its button was enabled for the
        // earlier amount and still takes the press, so the refusal has to come from the charge
        // itself.
        setBalance(c.balanceAtPress, 0);
        if (c.refused)
            refuseInserts(c.refused);
        clearLog();
        ASSERT_TRUE(tap("Gacha[0]/drawButton")) << c.what;
        frames(2);
        EXPECT_TRUE(logContains(c.logged)) << c.what;
        // Whichever table refused, the other two must be empty as well: character, skills and book
        // entry are stored together or not at all.
        EXPECT_EQ(rows("user_character"), 0u) << c.what;
        EXPECT_EQ(rows("character_skill"), 0u) << c.what;
        EXPECT_EQ(rows("character_book"), 0u) << c.what;
        EXPECT_EQ(balance("diamond"), c.balanceAtPress) << c.what;
        EXPECT_TRUE(findAll("GachaAnimationLayer").empty() && findAll("Gacha11AnimationLayer").empty()) << c.what;
        EXPECT_TRUE(isPressable("Gacha[0]/footer/back")) << c.what << ": the screen stays usable";
        // The refusal would otherwise last into the next case and hide its own reason for failing.
        if (c.refused)
            refuseInserts(c.refused, false);
    }
}

TEST_F(GachaDraw, ATableWithNothingToDrawLeavesTheScreenAsItWas)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
    };
    // A row holds the character id, the level and the weight. In the last case the weights add up
    // to 10, yet neither id may be drawn.
    const Case cases[] = {
        { "weights adding up to 0", { "1,1,0", "2,1,0" } },
        { "no rows", {} },
        { "only ids without a chara_master row", { "0,1,5", "99,1,5" } },
    };
    // Set once for the three cases, because a draw that finds nothing must leave the 100 diamonds
    // for the next case.
    setBalance(100, 0);
    for (const Case& c : cases) {
        writeCsv("gacha", c.rows);
        openKind(1);
        clearLog();
        ASSERT_TRUE(tap("Gacha[0]/drawButton")) << c.what;
        frames(1);
        EXPECT_TRUE(logContains("nothing to draw from gacha")) << c.what;
        EXPECT_TRUE(findAll("GachaAnimationLayer").empty()) << c.what;
        EXPECT_EQ(rows("user_character"), 0u) << c.what;
        EXPECT_EQ(balance("diamond"), 100) << c.what;
    }
}

} // namespace
