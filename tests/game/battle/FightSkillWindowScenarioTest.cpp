// The skill window of a party member: its rows for 4, 5, 9 and 10 skills, the points and uses
// lines with their inert cases, the detail held for a second, a tap that uses a skill once, and
// the turns and members that get no window.
#include "game/battle/ResolveScenario.h"

#include "home/TutorialType2Layer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/Button.h"

#include <cmath>

namespace {

// The face of slot 0, the slot whose list giveSkills fills. One tap opens the window and a second
// one closes it.
const char* const kIcon = "Fight[0]/#100/charaIcon";

// The tests work on slot 0 alone. They fill its list before the tap that opens the window, and
// fetch the buttons again after each opening, because the pointers belong to the window that is
// open.
class SkillWindow : public ResolveScenario {
protected:
    using Entry = std::map<std::string, std::string>;

    // Slot 0's list: the basic attack, then `skills` (id, uses left) costing the sample's points.
    void giveSkills(const std::vector<std::pair<int, int>>& skills, int counter)
    {
        // A reference, so the list changes inside the singleton; a copy would leave the member
        // with its old skills.
        auto& list = Common::getInstance()->mUserCharaSkills[0];
        // The basic attack takes entry 0, so the given skills start at entry 1 and the button at
        // index i stands for entry i + 1.
        list = { Entry { { "skillID", "0" }, { "count", "∞" }, { "name", "attack" }, { "needNum", "0" } } };
        const auto master = Common::getInstance()->getCSV("skill_master");
        // Ids count from 1 and the table's rows from 0: skill 9 takes its cost from row 8.
        for (const auto& [id, uses] : skills)
            list.push_back(Entry { { "skillID", std::to_string(id) },
                                   { "count", std::to_string(uses) },
                                   { "name", "skill" + std::to_string(id) },
                                   { "needNum", Common::cell(master, id - 1, 16) } });
        // The counter is set through its label's text, which exists only once a wave is open, so
        // openWave comes first.
        static_cast<engine::Label*>(find("Fight[0]/#10/skillCounter"))->setString(std::to_string(counter));
    }

    // Parents come before their children and siblings in child order. The tests count on this
    // order to match the button at index i with the skill given at index i.
    std::vector<engine::ui::Button*> buttons()
    {
        std::vector<engine::ui::Button*> found;
        // A std::function held by reference lets the lambda call itself for the levels below.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (auto* child : node->getChildren()) {
                if (child->getName() == "skillButton")
                    found.push_back(static_cast<engine::ui::Button*>(child));
                walk(child);
            }
        };
        // With no window the result is empty, so the size checks report it before any button is
        // used.
        if (auto* list = mFight->getChildByName("skillsList"))
            walk(list);
        return found;
    }
    // The label `name` of the button's cell: it stands in the button's column, within the cell.
    engine::Label* label(engine::ui::Button* button, const char* name)
    {
        // The x must match exactly. Rows stand 120 apart, so a label level with a button of the
        // next row is beyond the reach of 70.
        for (auto* sibling : button->getParent()->getChildren())
            if (sibling->getName() == name && sibling->getPositionX() == button->getPositionX()
                && std::abs(sibling->getPositionY() - button->getPositionY()) < 70)
                return static_cast<engine::Label*>(sibling);
        // ASSERT macros return void and cannot stand in a function that returns a pointer, hence
        // the recorded failure and the null.
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    // The point is given in the node's own space, measured from its lower left corner, and then
    // converted, because touches are queued in world coordinates.
    engine::Vec2 centre(engine::Node* node)
    {
        return node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    // A press a player could make: the node is on screen, shown and not covered.
    void press(engine::Node* node, double hold)
    {
        // Both phases carry the same touch id, 3, and each gets a frame to be handled. The button
        // is therefore down for one frame plus the hold, which decides between a tap and a held
        // press.
        std::string why;
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(isPressable(engine::NodePath::pathOf(getRunningScene(), node), &why)) << why;
        engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 3, centre(node));
        frames(1);
        advance(hold);
        engine::EventDispatcher::queueTouch(engine::Touch::Phase::ENDED, 3, centre(node));
        frames(1);
    }
};

TEST_F(SkillWindow, RowsOfFiveLeaveTheBasicAttackOut)
{
    const struct {
        int skills;
        // With the basic attack as entry 0, the row is entry / 5 and y is 540 - 120 * row: entry
        // 10 stands at 300. Entry 7 has column 7 % 5 = 2, so x is 0.5. The first row shows entries
        // 1 to 4 only, moved one column left to start at 0.1.
        std::vector<std::pair<float, float>> places; // x as a share of the width, y
    } cases[] = {
        { 4, { { 0.1f, 540 }, { 0.3f, 540 }, { 0.5f, 540 }, { 0.7f, 540 } } },
        { 5, { { 0.1f, 540 }, { 0.3f, 540 }, { 0.5f, 540 }, { 0.7f, 540 }, { 0.1f, 420 } } },
        { 9, { { 0.1f, 540 }, { 0.3f, 540 }, { 0.5f, 540 }, { 0.7f, 540 }, { 0.1f, 420 }, { 0.3f, 420 },
               { 0.5f, 420 }, { 0.7f, 420 }, { 0.9f, 420 } } },
        { 10, { { 0.1f, 540 }, { 0.3f, 540 }, { 0.5f, 540 }, { 0.7f, 540 }, { 0.1f, 420 }, { 0.3f, 420 },
                { 0.5f, 420 }, { 0.7f, 420 }, { 0.9f, 420 }, { 0.1f, 300 } } },
    };
    openWave();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skills);
        std::vector<std::pair<int, int>> skills;
        for (int id = 1; id <= c.skills; ++id)
            skills.emplace_back(id, 2);
        // Two uses each and a counter of 99 keep cost and uses from making a button inert.
        giveSkills(skills, 99);
        ASSERT_TRUE(tap(kIcon));
        ASSERT_NE(mFight->getChildByName("skillsList"), nullptr);
        EXPECT_TRUE(coverShown());
        EXPECT_TRUE(mFight->mSkillWindowOpen);
        const auto found = buttons();
        ASSERT_EQ(found.size(), c.places.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i]->getPositionX(), c.places[i].first * width, 0.01) << i;
            EXPECT_FLOAT_EQ(found[i]->getPositionY(), c.places[i].second) << i;
            // The flag reads the other way round from what one expects: a usable button is the one
            // that is not bright.
            EXPECT_FALSE(found[i]->isBright()) << "usable " << i;
        }
        shot("skills-" + std::to_string(c.skills));
        // A second tap on the same face closes the window without a choice.
        ASSERT_TRUE(tap(kIcon));
        EXPECT_EQ(mFight->getChildByName("skillsList"), nullptr);
        EXPECT_FALSE(mFight->mSkillWindowOpen);
        EXPECT_FALSE(mFight->mUserCharaBusyFlags[0]);
        advance(0.1);
    }
}

TEST_F(SkillWindow, InertSkillsShowWhyAndDoNothing)
{
    openWave();
    // Skill 1 (physical, 3 points), 2 (magic, 3 points), 9 (physical, 8 points).
    giveSkills({ { 1, 2 }, { 2, 0 }, { 9, 1 } }, 5);
    // A counter of 5 pays for skill 1 but not for skill 9, and skill 2 has no use left. The seal
    // then takes skill 1 as well. Skill 2 is magic, but stays inert for its uses in both cases.
    const struct {
        const char* name;
        int status8;
        bool usable[3];
    } cases[] = {
        { "free", 0, { true, false, false } },
        { "physical sealed", 2, { false, false, false } },
    };
    const engine::Color3B white(255, 255, 255), red(255, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Common::getInstance()->mUserCharaSkillStatus[0][8] = c.status8;
        ASSERT_TRUE(tap(kIcon));
        const auto found = buttons();
        ASSERT_EQ(found.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(!found[i]->isBright(), c.usable[i]) << i;
        // White in the sealed case too: the colour follows the cost against the counter, 3 against
        // 5, and not whether the skill is usable.
        EXPECT_EQ(label(found[0], "skillPoints")->getColor(), white);
        EXPECT_EQ(label(found[2], "skillPoints")->getColor(), red) << "8 points above a counter of 5";
        // This label is checked by its text colour, the points labels by their node colour.
        EXPECT_EQ(label(found[1], "skillUses")->getTextColor(), engine::Color4B(255, 0, 0, 255)) << "no use left";
        EXPECT_EQ(label(found[0], "skillUses")->getString(), Common::getInstance()->formatText(31, { 2 }) + Common::getInstance()->getText(64));
        EXPECT_EQ(label(found[2], "skillPoints")->getString(), Common::getInstance()->formatText(102, { std::string("8") }));
        // Starts at 1 because the first skill is usable in the first case, and a press would use
        // it and close the window.
        for (std::size_t i = 1; i < 3; ++i) {
            press(found[i], 0.1);
            EXPECT_NE(mFight->getChildByName("skillsList"), nullptr) << i;
            EXPECT_FALSE(mFight->mUserCharaBusyFlags[0]) << i;
        }
        // Leaves by the back button instead of a second tap on the face; the list and the footer
        // must both go.
        ASSERT_TRUE(tap("Fight[0]/#138/back"));
        EXPECT_EQ(mFight->getChildByName("skillsList"), nullptr);
        EXPECT_EQ(mFight->getChildByTag(Fight::TAG_SKILL_FOOTER), nullptr);
        advance(0.1);
    }
}

TEST_F(SkillWindow, AHeldPressShowsTheDetailAndATapUsesTheSkillOnce)
{
    // Past the board guide's third step, the skill guide at its second.
    UD::saveInt("TutorialIDType4", 4);
    // With the counter at 2, the first detail brings up the guide and moves the counter to 3.
    UD::saveInt("TutorialIDType5", 2);
    openWave();
    giveSkills({ { 2, 2 }, { 3, 1 } }, 9);
    ASSERT_TRUE(tap(kIcon));
    auto found = buttons();
    ASSERT_EQ(found.size(), 2u);
    std::string why;
    ASSERT_TRUE(isPressable(engine::NodePath::pathOf(getRunningScene(), found[1]), &why)) << why;
    // The phases are queued by hand instead of through press, because the checks have to run while
    // the finger is still down.
    engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 3, centre(found[1]));
    frames(1);
    advance(0.9);
    // About 0.92 s have passed with the frame of the press; the next 0.2 s carry the hold past the
    // second.
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_SKILL_DETAIL), nullptr) << "too early";
    advance(0.2);
    ASSERT_NE(mFight->getChildByTag(Fight::TAG_SKILL_DETAIL), nullptr);
    // The second button is skill 3, so its description comes from row 2.
    EXPECT_EQ(labelText("Fight[0]/#123/description"), Common::cell(Common::getInstance()->getCSV("skill_master"), 2, 2));
    // The first detail shows guide 5/2: row 5 of the battle guides' table, its marker off
    // screen, and the counter moved past it.
    auto* guide = dynamic_cast<TutorialType2Layer*>(mFight->getChildByTag(Fight::TAG_TUTORIAL));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStep(), 2);
    EXPECT_EQ(labelText("Fight[0]/TutorialType2Layer[0]/tutorialPopup/title"),
              Common::cell(Common::getInstance()->getCSV("tutorialtype4"), 4, 1));
    const engine::Vec2 marker = guide->getChildByName("target")->getPosition();
    EXPECT_FALSE(engine::Rect(engine::Vec2::ZERO, engine::Director::getInstance()->getVisibleSize()).containsPoint(marker))
        << marker.x << ", " << marker.y;
    EXPECT_EQ(UD::loadInt("TutorialIDType5"), 3);
    shot("detail");
    engine::EventDispatcher::queueTouch(engine::Touch::Phase::ENDED, 3, centre(found[1]));
    frames(1);
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_SKILL_DETAIL), nullptr);
    EXPECT_FALSE(mFight->mUserCharaBusyFlags[0]) << "a release after the detail uses nothing";
    ASSERT_NE(mFight->getChildByName("skillsList"), nullptr);
    // The guide stands over the window until the player closes it.
    ASSERT_TRUE(tap("Fight[0]/TutorialType2Layer[0]/tutorialPopup/close"));

    // Drops the sounds gathered so far, so that the count below covers this press alone.
    sounds();
    // The window stayed open through the release and the guide, so the buttons found earlier still
    // serve. A hold of 0.2 s stays well under the second that brings up the detail.
    press(found[1], 0.2);
    EXPECT_EQ(countOf(sounds(), "se_touchskill"), 1);
    EXPECT_TRUE(mFight->mUserCharaBusyFlags[0]);
    // The index counts the basic attack as 0, so the second button gives 2.
    EXPECT_EQ(Common::getInstance()->mUserCharaSkillIndex[0], 2);
    EXPECT_EQ(mFight->getChildByName("skillsList"), nullptr);
    EXPECT_EQ(mFight->getChildByTag(Fight::TAG_SKILL_FOOTER), nullptr);
    EXPECT_EQ(mFight->mSkillWindowSlot, -1);
    // The acting member gets no second window, so no second cost.
    ASSERT_TRUE(tap(kIcon));
    EXPECT_EQ(mFight->getChildByName("skillsList"), nullptr);
}

TEST_F(SkillWindow, NoWindowOutsideThePlayersInputOrForABusyMember)
{
    openWave();
    // One skill with uses left and a counter of 9, so that the turn or the busy flag is what keeps
    // the window shut.
    giveSkills({ { 2, 2 } }, 9);
    // Each case breaks one condition only: the busy member is tried in the player's own turn, 0.
    const struct {
        const char* name;
        int turn;
        bool busy;
    } cases[] = {
        { "enemy phase", 2, false },
        { "actions done", 1, false },
        { "busy", 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mFight->currentTurnType = c.turn;
        mFight->mUserCharaBusyFlags[0] = c.busy;
        // The tap itself has to succeed, or the missing window would prove nothing about the turn
        // or the member.
        ASSERT_TRUE(tap(kIcon));
        EXPECT_EQ(mFight->getChildByName("skillsList"), nullptr);
        EXPECT_FALSE(mFight->mSkillWindowOpen);
        EXPECT_EQ(mFight->mSkillWindowSlot, -1);
        // Turn and flag go back before the 0.1 s run, so that time passes in the player's turn and
        // the next case starts from the same state.
        mFight->currentTurnType = 0;
        mFight->mUserCharaBusyFlags[0] = false;
        advance(0.1);
    }
}

} // namespace
