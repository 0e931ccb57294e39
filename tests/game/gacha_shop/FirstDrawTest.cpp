// The free first draw of a new player: watched to its keep-or-redraw popup, redrawn, kept as
// the party's only leader with the tutorial keys after it, or not kept when the save fails.
#include "game/gacha_shop/GachaScenario.h"

#include "home/EventLayer.h"

#include "engine/ui/Button.h"

#include <string>

namespace {

class FirstDraw : public GachaScenario {
protected:
    void seedMore(const std::string&) override { UD::saveInt("TutorialID", 0); }

    // As the opening does: the draw's layer on the running scene.
    void startDraw(uint32_t random)
    {
        drawAlways(random);
        show([] {
            auto* scene = engine::Scene::create();
            auto drawn = EventLayer::playGacha();
            scene->addChild(
                GachaAnimationLayer::create(GachaAnimationLayer::KIND_TUTORIAL, drawn["charaID"], drawn["charaLevel"]));
            return scene;
        });
    }
    void watchToPopup()
    {
        ASSERT_TRUE(presentation::watchToPanel(*this));
        presentation::touchScreen(*this);
        ASSERT_TRUE(waitForNode(presentation::kFirstRunPopup + "/accept", 1)) << dumpTree();
        EXPECT_EQ(presentation::singleState(*this), GachaAnimationLayer::FINISHED);
    }
    static std::string tutorialKeys()
    {
        std::string keys;
        for (const char* key : { "TutorialID", "TutorialIDType2", "TutorialIDType3", "TutorialIDType4",
                 "TutorialIDType5", "TutorialIDType6", "TutorialIDType7", "TutorialIDType8" })
            keys += std::to_string(UD::loadInt(key));
        return keys;
    }
};

// "first_gacha" weighs 30, 30, 30, 5, 5: a draw of 99 gives character 1, a draw of 0 character 5.
TEST_F(FirstDraw, OneRedrawThenKeptMakesTheOnlyLeaderAndGoesHome)
{
    // An accept cut short before its settings were saved left a leader behind.
    addMember(2, 1, 1);
    startDraw(99);
    ASSERT_EQ(presentation::single(*this)->getCharaID(), 1);
    watchToPopup();
    EXPECT_EQ(labelText(presentation::kFirstRunPopup + "/title"), Common::getInstance()->getText(69));
    advance(0.3);
    shot("first-run-popup");
    // Further touches on the screen change nothing while the popup stands.
    presentation::touchScreen(*this);
    EXPECT_EQ(presentation::singleState(*this), GachaAnimationLayer::FINISHED);
    EXPECT_EQ(rows("user_character"), 1u) << "nothing stored before the accept";

    drawAlways(0);
    ASSERT_TRUE(tap(presentation::kFirstRunPopup + "/redraw"));
    frames(1);
    ASSERT_EQ(findAll("GachaAnimationLayer").size(), 1u) << dumpTree();
    EXPECT_EQ(presentation::single(*this)->getCharaID(), 5);
    EXPECT_EQ(presentation::singleState(*this), GachaAnimationLayer::START);
    EXPECT_EQ(rows("user_character"), 1u);
    watchToPopup();

    ASSERT_TRUE(tap(presentation::kFirstRunPopup + "/accept"));
    ASSERT_TRUE(tap(presentation::kFirstRunPopup + "/accept")) << "a second tap before the fade";
    auto leaders = WXSqlite::getInstance()->selectData(
        "id, chara_id, level", "user_character", "deck_number > 0 OR leader_flag > 0");
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0]["chara_id"], 5);
    EXPECT_EQ(rows("user_character"), 2u) << "the old leader stays, outside the party";
    EXPECT_EQ(value("deck_number", "user_character", "chara_id = 5"), 1);
    EXPECT_EQ(value("leader_flag", "user_character", "chara_id = 5"), 1);
    // Character 5 learns skill 5 at level 1.
    EXPECT_EQ(value("skill_id", "character_skill", "user_character_id = " + std::to_string(leaders[0]["id"])), 5);
    EXPECT_EQ(value("id", "character_book", "id = 5"), 5);
    // Home, built at once under the fade, moves its first guide on from 1 to 2.
    EXPECT_EQ(tutorialKeys(), "12111111");
    ASSERT_TRUE(settledOn("Main", 3)) << dumpTree();
}

TEST_F(FirstDraw, AFailedSaveKeepsTheTutorialOpenAndTheRedrawWorking)
{
    startDraw(99);
    watchToPopup();
    refuseInserts("character_skill");
    ASSERT_TRUE(tap(presentation::kFirstRunPopup + "/accept"));
    advance(1.5);
    EXPECT_EQ(rows("user_character"), 0u);
    EXPECT_EQ(tutorialKeys(), "00000000") << "the tutorial is offered again at the next start";
    EXPECT_TRUE(findAll("Main").empty()) << "no way home without the leader";
    auto* accept = dynamic_cast<engine::ui::Button*>(find(presentation::kFirstRunPopup + "/accept"));
    ASSERT_NE(accept, nullptr);
    EXPECT_FALSE(accept->isEnabled());
    EXPECT_TRUE(accept->isBright());

    refuseInserts("character_skill", false);
    ASSERT_TRUE(tap(presentation::kFirstRunPopup + "/redraw"));
    frames(1);
    watchToPopup();
    ASSERT_TRUE(tap(presentation::kFirstRunPopup + "/accept"));
    EXPECT_EQ(rows("user_character"), 1u);
    EXPECT_EQ(UD::loadInt("TutorialID"), 1);
    ASSERT_TRUE(settledOn("Main", 3));
}

} // namespace
