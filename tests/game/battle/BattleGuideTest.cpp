// The main tutorial's guide over the battle: which saved steps show their popup, what replaces
// or drops the guide shown before, and the target tap that ends step 13.
#include "game/battle/FightScenario.h"

#include "home/TutorialLayer.h"

#include "engine/scene/Sprite.h"

namespace {

// Runs the tutorial's guide on a battle opened in stage mode with its wave ready. The saved
// TutorialID picks the step, and checkTutorial clears the guide standing under the guide's tag
// before it shows the new one, if that step has one here. Showing a step leaves the id alone; in
// step 13 the tap on an enemy moves it on.
class BattleGuideTest : public FightScenario {
protected:
    void SetUp() override
    {
        FightScenario::SetUp();
        layBoard({});
        ASSERT_TRUE(open(Fight::MODE_STAGE));
        readyWave();
    }

    // A guide of an earlier step standing where the battle's guide goes.
    engine::Node* putOldGuide()
    {
        // A plain sprite, so a leftover could not pass the later check for a TutorialLayer.
        auto* old = engine::Sprite::create("target.png");
        mFight->addChild(old, BattleGuide::Z_ORDER, BattleGuide::TAG);
        return old;
    }
};

// Steps 8 to 11 and 13 have a guide here; the others tried only clear the old one, as does any
// step when only a removal is asked for.
TEST_F(BattleGuideTest, BattleStepsReplaceTheGuideAndOthersOnlyRemoveIt)
{
    const struct {
        int tutorialId;
        bool removeOnly;
        bool shown;
    } cases[] = {
        { 7, false, false },
        { 8, false, true },
        { 9, false, true },
        { 10, false, true },
        { 11, false, true },
        { 12, false, false },
        { 13, false, true },
        { 14, false, false },
        { 0, false, false },
        { 9, true, false },
        { 13, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "TutorialID " << c.tutorialId << (c.removeOnly ? " remove only" : ""));
        UD::saveInt("TutorialID", c.tutorialId);
        const engine::Node* old = putOldGuide();
        mFight->checkTutorial(c.removeOnly);
        // Counted by hand, because a lookup by tag returns a single child and would hide a second
        // guide.
        int tagged = 0;
        for (auto* child : mFight->getChildren())
            tagged += child->getTag() == BattleGuide::TAG ? 1 : 0;
        auto* guide = mFight->getChildByTag(BattleGuide::TAG);
        EXPECT_NE(guide, old) << "the old guide is gone";
        EXPECT_EQ(UD::loadInt("TutorialID"), c.tutorialId) << "showing a step does not move the counter";
        if (!c.shown) {
            EXPECT_EQ(tagged, 0);
            continue;
        }
        EXPECT_EQ(tagged, 1);
        auto* layer = dynamic_cast<TutorialLayer*>(guide);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getStep(), c.tutorialId);
        EXPECT_EQ(layer->getLocalZOrder(), BattleGuide::Z_ORDER);
        // Steps count from 1 and rows from 0, so step 8 takes its text from row 7.
        EXPECT_EQ(layer->getText(),
            Common::getInstance()->replaceLinefeed(
                Common::cell(Common::getInstance()->getCSV("tutorial"), c.tutorialId - 1, 2)));
        EXPECT_TRUE(isPressable("Fight[0]/TutorialLayer[0]/tutorialPopup/close"));
        // Leaves the screen empty for the next case, which puts up its own old guide.
        mFight->removeChildByTag(BattleGuide::TAG);
    }
}

// Closing the popup and ending the step are separate: the first leaves the layer with its marker,
// the second needs a target.
TEST_F(BattleGuideTest, ThePopupClosesAndTheTargetTapEndsStepThirteen)
{
    UD::saveInt("TutorialID", 13);
    mFight->checkTutorial(false);
    shot("step13");
    ASSERT_TRUE(tap("Fight[0]/TutorialLayer[0]/tutorialPopup/close"));
    ASSERT_NE(mFight->getChildByTag(BattleGuide::TAG), nullptr) << "the marker stays after the popup closes";
    EXPECT_EQ(tryFind("Fight[0]/TutorialLayer[0]/tutorialPopup"), nullptr);

    const engine::Vec2 enemy = find("Fight[0]/#" + std::to_string(Fight::TAG_ENEMY_TAP))->getPosition();
    tapAt(enemy.x, enemy.y);
    frames(1);
    EXPECT_EQ(mFight->mTargetEnemyIndex, 0);
    EXPECT_EQ(UD::loadInt("TutorialID"), 14);
    EXPECT_EQ(mFight->getChildByTag(BattleGuide::TAG), nullptr) << "choosing a target ends the guide";
    // A later tap finds the counter moved on and leaves everything else alone.
    tapAt(enemy.x, enemy.y);
    frames(1);
    // Still 14, not 15: the tap moves the id on only from step 13.
    EXPECT_EQ(UD::loadInt("TutorialID"), 14);
}

} // namespace
