// The first run's campaign popup and tutorial draw (the stand-in of the draw presentation): a
// failed save stops them and leaves no lasting state behind.
#include "StartupFixture.h"

#include "gacha_shop/GachaAnimationLayer.h"
#include "home/EventLayer.h"

#include "engine/scene/Layer.h"

namespace {

class FirstRunStandIn : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        writeCsv("first_gacha", "chara_id,level,weight\nint,int,int\n1,2,1\n");
        writeCsv("chara_master", "id,name\nint,string\n1,Alder\n");
        writeCsv("chara/chara_1", "level,skill,count\nint,int,int\n1,7,1\n2,0,0\n3,8,1\n");
        mRoot = engine::Layer::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(mRoot);
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }

    static int diamonds()
    {
        return WXSqlite::getInstance()->selectData("diamond", "user_parameter", "id = 1").at(0).at("diamond");
    }
    static bool campaignClaimed() { return !WXSqlite::getInstance()->selectData("id", "campaign", "id = 1").empty(); }
    static GachaAnimationLayer* draw() { return childOf<GachaAnimationLayer>(running()); }
    static engine::Node* drawButton(const char* name)
    {
        GachaAnimationLayer* layer = draw();
        engine::Node* popup = layer ? layer->getChildByName("presentation") : nullptr;
        return popup ? popup->getChildByName(name) : nullptr;
    }
    static std::vector<std::string> tutorialKeys()
    {
        std::vector<std::string> keys;
        for (const char* key : { "TutorialID", "TutorialIDType2", "TutorialIDType5", "TutorialIDType8" })
            keys.push_back(std::string(key) + "=" + std::to_string(UD::loadInt(key)));
        return keys;
    }

    engine::Layer* mRoot = nullptr;
};

TEST_F(FirstRunStandIn, TheCampaignGrantsTenDiamondsOnlyOnceItsRowIsWritten)
{
    const int before = diamonds();
    EventLayer* events = EventLayer::create();
    mRoot->addChild(events);
    frame();
    engine::Node* popup = events->getChildByName("headerBG");
    engine::Node* ok = popup->getChildByName("claim");

    refuseInserts("campaign");
    tap(ok);
    frame();
    EXPECT_FALSE(campaignClaimed());
    EXPECT_EQ(diamonds(), before);
    EXPECT_EQ(popup->getChildByTag(1), nullptr) << "no boxes without the campaign's record";
    ASSERT_EQ(events->getParent(), mRoot) << "the popup stays to be pressed again";

    refuseInserts("campaign", false);
    tap(ok);
    frame();
    EXPECT_TRUE(campaignClaimed());
    EXPECT_EQ(diamonds(), before + 10);
    EXPECT_NE(popup->getChildByTag(1), nullptr) << "the boxes come";
}

TEST_F(FirstRunStandIn, TheTutorialDrawStoresNoCounterWithoutItsLeader)
{
    running()->addChild(GachaAnimationLayer::create(GachaAnimationLayer::KIND_TUTORIAL, 1, 2));
    frame();
    const std::vector<std::string> fresh = tutorialKeys();

    refuseInserts("user_character");
    tap(drawButton("accept"));
    advance(1.5);
    EXPECT_EQ(tutorialKeys(), fresh) << "the tutorial is offered again at the next start";
    EXPECT_TRUE(WXSqlite::getInstance()->selectData("id", "user_character", "1").empty());
    ASSERT_NE(draw(), nullptr) << "the presentation stays";
    EXPECT_EQ(running()->getName(), "");

    // The accept button stays disabled; another draw can still be made and accepted.
    refuseInserts("user_character", false);
    tap(drawButton("accept"));
    frame();
    EXPECT_TRUE(WXSqlite::getInstance()->selectData("id", "user_character", "1").empty());
    GachaAnimationLayer* first = draw();
    tap(drawButton("redraw"));
    frame();
    ASSERT_NE(draw(), first);
    tap(drawButton("accept"));
    auto leaders = WXSqlite::getInstance()->selectData("chara_id, level, leader_flag", "user_character", "1");
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0]["leader_flag"], 1);
    auto skills = WXSqlite::getInstance()->selectData("skill_id", "character_skill", "1");
    ASSERT_EQ(skills.size(), 1u) << "the skills of the levels up to 2";
    EXPECT_EQ(skills[0]["skill_id"], 7);
    EXPECT_EQ(UD::loadInt("TutorialID"), 1);
    EXPECT_EQ(UD::loadInt("TutorialIDType8"), 1);
    ASSERT_TRUE(runUntil([] { return running()->getName() == "Main"; }, 2));
}

} // namespace
