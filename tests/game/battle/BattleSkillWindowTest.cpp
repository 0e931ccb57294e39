// The older battle screen's skill window: pages of five with the basic attack, the arrows, the
// buttons that take no touch, the detail held for a second, a pick tapped as a player would
// (run, attack, and the skill resolving when the attack has played), and auto play taking
// over an open window.
#include "game/battle/BattleSkillScenario.h"

#include "engine/scene/Label.h"

namespace {

// Drives the skill window through a live battle scene and checks what the player would see and
// what the shared state keeps. Each test opens the story battle, writes member 0's skill list,
// then fills that member's gauge so the window opens. That order matters, because the pages show
// the list and the seals as they stood at opening. A page count of 0 is the sign used throughout
// for a closed window. Random results come from mDraws, which is filled just before the tap that
// uses it up.
class BattleSkillWindow : public BattleSkillScenario {
protected:
    // Gives null when the window is closed and the arrow is gone, so only a test with an open
    // window may dereference the result.
    engine::Node* arrow(const char* name) { return tryFind(std::string("Battle[0]/") + name); }
    float enemyHP(int index) { return mBattle->mEnemyCharaBattleStatuses[index]["currentHP"]; }
    // The uses line of the button's cell: above it, in its column.
    engine::Label* uses(engine::ui::Button* button)
    {
        // The label is matched by an exact float compare of x, which holds only while label and
        // button are placed at the very same column position.
        for (auto* sibling : button->getParent()->getChildren())
            if (sibling->getName() == "skillUses" && sibling->getPositionX() == button->getPositionX())
                return static_cast<engine::Label*>(sibling);
        // Null is a normal answer here: the basic attack has no uses line.
        return nullptr;
    }
};

TEST_F(BattleSkillWindow, PagesOfFiveHoldTheBasicAttackAndTheArrowsFollowThePage)
{
    // The basic attack takes one place, so n skills make n + 1 entries: 4 fill one page exactly, 5
    // spill one onto a second page, 9 fill two pages and 10 start a third.
    const struct {
        int skills;
        std::vector<std::size_t> perPage;
    } cases[] = { { 4, { 5 } }, { 5, { 5, 1 } }, { 9, { 5, 5 } }, { 10, { 5, 5, 1 } } };
    for (const auto& c : cases) {
        openStory();
        std::vector<std::pair<int, int>> skills;
        // Ids run from 1 to 10, so even the longest case repeats none.
        for (int k = 0; k < c.skills; ++k)
            skills.emplace_back(1 + k % 10, 3);
        giveSkills(0, skills);
        openWindow(0);
        ASSERT_EQ(pages()->getPageCount(), c.perPage.size()) << c.skills;
        for (std::size_t p = 0; p < c.perPage.size(); ++p) {
            const auto found = buttons(p);
            ASSERT_EQ(found.size(), c.perPage[p]) << c.skills << " skills, page " << p;
            // Columns stand at 54, 162, 270, 378 and 486 on a width of 540; a page with fewer
            // buttons fills them from the left.
            for (std::size_t col = 0; col < found.size(); ++col)
                EXPECT_FLOAT_EQ(found[col]->getPositionX(), (0.1f + 0.2f * static_cast<float>(col)) * 540) << col;
        }
        // The basic attack leads the first page, with the pictures of "0" and no uses line.
        auto* basic = buttons(0).front();
        EXPECT_EQ(basic->getNormalFile(), "skill/icon_category_0.png");
        EXPECT_EQ(uses(basic), nullptr);
        // A fresh window stands on its first page, so there is nothing to the left, and the right
        // arrow depends on a second page.
        EXPECT_FALSE(arrow("skillLeftArrow")->isVisible());
        EXPECT_EQ(arrow("skillRightArrow")->isVisible(), c.perPage.size() > 1) << c.skills;
        if (c.skills == 5) {
            advance(0.5);
            shot("skill-window");
        }
        // With one page both arrows are hidden and there is nothing to turn.
        if (c.perPage.size() < 2)
            continue;

        // Right to the last page and back to the first.
        for (std::size_t p = 1; p < c.perPage.size(); ++p) {
            // The index is read only after 0.4 seconds, which gives the page time to turn.
            ASSERT_TRUE(tapNode(arrow("skillRightArrow")));
            advance(0.4);
            EXPECT_EQ(pages()->getCurrentPageIndex(), static_cast<long>(p));
            EXPECT_TRUE(arrow("skillLeftArrow")->isVisible());
            // With three pages the right arrow still shows on index 1 (2 < 3) and is gone on index
            // 2.
            EXPECT_EQ(arrow("skillRightArrow")->isVisible(), p + 1 < c.perPage.size());
        }
        // The loop ends at p = 1, which checks the turn to index 0, so the unsigned p - 1 cannot
        // wrap.
        for (std::size_t p = c.perPage.size() - 1; p > 0; --p) {
            ASSERT_TRUE(tapNode(arrow("skillLeftArrow")));
            advance(0.4);
            EXPECT_EQ(pages()->getCurrentPageIndex(), static_cast<long>(p - 1));
            EXPECT_EQ(arrow("skillLeftArrow")->isVisible(), p - 1 > 0);
            EXPECT_TRUE(arrow("skillRightArrow")->isVisible());
        }
    }
}

TEST_F(BattleSkillWindow, UnusableSkillsTakeNoTouchAndTheBasicAttackAlwaysServes)
{
    // Entries: the basic attack, skill 1 used up, magic skill 2, physical skill 1.
    const struct {
        // In each row the enabled flags follow the entry order. Entry 1 is off in all three rows
        // because its uses are 0, whatever the seals say.
        const char* seals;
        bool physicalSeal;
        bool magicSeal;
        std::vector<bool> enabled;
    } cases[] = {
        { "none", false, false, { true, false, true, true } },
        { "physical", true, false, { true, false, true, false } },
        { "both", true, true, { true, false, false, false } },
    };
    for (const auto& c : cases) {
        openStory();
        // Skill 1 is listed twice, with 0 and with 3 uses, so being used up and being sealed are
        // tested apart on the same skill.
        giveSkills(0, { { 1, 0 }, { 2, 3 }, { 1, 3 } });
        auto& statuses = Common::getInstance()->mUserCharaSkillStatus[0];
        // Both seals are written in every case, 0 included, so no case leans on what the one
        // before it left behind. They have to be set before the window opens.
        statuses[8] = c.physicalSeal ? 2 : 0;
        statuses[9] = c.magicSeal ? 2 : 0;
        openWindow(0);
        const auto found = buttons(0);
        ASSERT_EQ(found.size(), 4u);
        for (std::size_t e = 0; e < found.size(); ++e) {
            EXPECT_EQ(found[e]->isEnabled(), c.enabled[e]) << c.seals << ", entry " << e;
            if (!c.enabled[e]) {
                // Enabled and bright are separate properties of the button: a disabled one refuses
                // touches but is not dimmed, so the red uses line is what marks a used-up skill.
                EXPECT_TRUE(found[e]->isBright()) << "disabled ones are set bright";
            }
        }
        EXPECT_EQ(uses(found[1])->getTextColor(), engine::Color4B(255, 0, 0, 255)) << "no use left";
        EXPECT_NE(uses(found[2])->getTextColor(), engine::Color4B(255, 0, 0, 255));

        // A tap on a button that takes no touch starts nothing.
        const engine::Vec2 at = found[1]->convertToWorldSpace(
            engine::Vec2(found[1]->getContentSize().width / 2, found[1]->getContentSize().height / 2));
        // The tap goes to the screen point of the disabled button. One page left and a count still
        // at "0" show that nothing was picked and the count did not drop below zero.
        tapAt(at.x, at.y);
        frames(2);
        EXPECT_EQ(pages()->getPageCount(), 1u) << c.seals;
        EXPECT_EQ(Common::getInstance()->mUserCharaSkills[0][1]["count"], "0");

        // The basic attack serves under any seal, and costs nothing.
        ASSERT_TRUE(tapNode(found[0]));
        frames(1);
        // A pick closes the window, index 0 is the basic attack's place in the list, and its count
        // stays the text it was given, not a number.
        EXPECT_EQ(pages()->getPageCount(), 0u) << c.seals;
        EXPECT_EQ(Common::getInstance()->mUserCharaSkillIndex[0], 0);
        EXPECT_EQ(Common::getInstance()->mUserCharaSkills[0][0]["count"], "∞");
    }
}

TEST_F(BattleSkillWindow, APickRunsOutAttacksAndResolvesWhenTheAttackHasPlayed)
{
    openStory();
    UD::saveString("EffectMode", "1");
    giveSkills(0, { { 1, 3 } }); // one enemy, physical 150 %
    openWindow(0);
    auto* frame = find("Battle[0]/#119");
    ASSERT_NE(frame->getChildByName("rarityBG"), nullptr);
    advance(0.5);
    EXPECT_FLOAT_EQ(frame->getPositionY(), 152 + 95) << "the member's frame rose";
    EXPECT_TRUE(find("Battle[0]/#0/selectBG")->isVisible()) << "shown once the win has played";
    EXPECT_EQ(body(0)->getPlayAnimeName(), "chara1/stay");
    // Called for its effect alone: it drops the sounds so far, so the count after the tap covers
    // the tap only.
    sounds();

    // Enemy 0 is the target (first of two), the hit draws 2 (no spread) and no critical.
    const float before = enemyHP(0);
    const float other = enemyHP(1);
    mDraws = { 0, 2, 99 };
    ASSERT_TRUE(tapNode(buttons(0)[1]));
    frames(1);
    EXPECT_EQ(countOf(sounds(), "se_touchskill"), 1);
    EXPECT_EQ(pages()->getPageCount(), 0u);
    EXPECT_EQ(arrow("skillRightArrow"), nullptr);
    EXPECT_FLOAT_EQ(gauge(true, 0)->getPercentage(), 0);
    // The use is paid at the pick, from 3 to 2, long before the hit lands.
    EXPECT_EQ(Common::getInstance()->mUserCharaSkills[0][1]["count"], "2");
    EXPECT_FALSE(find("Battle[0]/#0/selectBG")->isVisible());
    auto* box = find("Battle[0]/commentBox");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getPositionY(), engine::Director::getInstance()->getVisibleSize().height * 0.9f);
    // The comment shows the entry's name, which giveSkills builds as "skill" plus the id.
    EXPECT_EQ(labelText("Battle[0]/commentBox/comment"), "skill1");
    EXPECT_EQ(body(0)->getPlayAnimeName(), "chara1/run");
    // The clock stands still during the action, so no other gauge can fill and interrupt it.
    EXPECT_FALSE(clockRunning());

    // The hit lands only once the attack has played to its end.
    ASSERT_TRUE(waitFor([&] { return body(0)->getPlayAnimeName() == "chara1/attack"; }, 1));
    // HP is still whole when the attack animation starts, which proves the damage is not dealt at
    // the pick or during the run.
    EXPECT_FLOAT_EQ(enemyHP(0), before);
    ASSERT_TRUE(waitFor([&] { return enemyHP(0) < before; }, 3));
    EXPECT_FLOAT_EQ(enemyHP(1), other);
    // An empty queue means target, spread and critical each took exactly one draw.
    EXPECT_TRUE(mDraws.empty());
    frames(2);
    shot("skill-hit");
    EXPECT_TRUE(clockRunning()) << "the run back's end hands the clock on";
    EXPECT_EQ(body(0)->getPlayAnimeName(), "chara1/stay");
    // The frame needs a moment to sink from 247 back to its resting height of 152.
    advance(0.4);
    EXPECT_EQ(frame->getChildByName("rarityBG"), nullptr);
    EXPECT_FLOAT_EQ(frame->getPositionY(), 152);
}

TEST_F(BattleSkillWindow, APressHeldForASecondShowsTheDetailAndUsesNothing)
{
    openStory();
    giveSkills(0, { { 5, 3 } });
    openWindow(0);
    auto* button = buttons(0)[1];
    const engine::Vec2 at = button->convertToWorldSpace(
        engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    // The touch is queued by hand, since press() sends begin and end together and the detail has
    // to be looked at while the finger is still down.
    engine::EventDispatcher::queueTouch(engine::Touch::Phase::BEGAN, 3, at);
    frames(1);
    // 1.1 seconds is just past the one-second mark that brings up the detail.
    advance(1.1);
    ASSERT_NE(tryFind("Battle[0]/#123"), nullptr);
    EXPECT_EQ(labelText("Battle[0]/#123/title"), Common::getInstance()->formatText(20, { std::string("skill5") }));
    shot("skill-detail");
    // The release carries the same touch id and point as the start. It closes the detail but does
    // not count as a pick, so the count stays at 3.
    engine::EventDispatcher::queueTouch(engine::Touch::Phase::ENDED, 3, at);
    frames(1);
    EXPECT_EQ(tryFind("Battle[0]/#123"), nullptr);
    EXPECT_EQ(pages()->getPageCount(), 1u) << "the window stays open";
    EXPECT_EQ(Common::getInstance()->mUserCharaSkills[0][1]["count"], "3");

    // A short press uses it.
    press(button, 0.2);
    EXPECT_EQ(pages()->getPageCount(), 0u);
    EXPECT_EQ(Common::getInstance()->mUserCharaSkills[0][1]["count"], "2");
}

TEST_F(BattleSkillWindow, AutoPlayTakesOverAnOpenWindow)
{
    openStory();
    // Five skills and the basic attack make six entries, so there are two pages and the right
    // arrow shows, which lets the test see it removed.
    giveSkills(0, { { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 5, 3 } });
    openWindow(0);
    ASSERT_TRUE(arrow("skillRightArrow")->isVisible());
    // The member's own pick: 20 or more on the percent draw is the basic attack.
    mDraws = { 50 };
    ASSERT_TRUE(tap("Battle[0]/autoButton"));
    frames(1);
    EXPECT_TRUE(mBattle->mAutoModeFlag);
    // Auto play has to clean up as a tapped pick does: pages and arrows gone, gauge back to 0, and
    // the member already running.
    EXPECT_EQ(pages()->getPageCount(), 0u);
    EXPECT_EQ(arrow("skillRightArrow"), nullptr);
    EXPECT_EQ(arrow("skillLeftArrow"), nullptr);
    EXPECT_FLOAT_EQ(gauge(true, 0)->getPercentage(), 0);
    EXPECT_EQ(Common::getInstance()->mUserCharaSkillIndex[0], 0);
    EXPECT_EQ(body(0)->getPlayAnimeName(), "chara1/run");
    ASSERT_TRUE(waitFor([&] { return clockRunning(); }, 3)) << "the action ends and the clock runs on";
    advance(0.4);
    EXPECT_EQ(find("Battle[0]/#119")->getChildByName("rarityBG"), nullptr);
    EXPECT_FALSE(find("Battle[0]/#0/selectBG")->isVisible());
}

} // namespace
