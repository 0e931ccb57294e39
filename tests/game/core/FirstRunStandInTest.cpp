// The first run's campaign popup (the stand-in of the home events): a failed save stops it and
// leaves no lasting state behind. The first draw's own failures are the gacha tests'.
#include "StartupFixture.h"

#include "gacha_shop/GachaAnimationLayer.h"
#include "home/EventLayer.h"

#include "engine/scene/Layer.h"

namespace {

// Gives the popup a running scene and a first draw with one possible outcome, so that the
// character drawn can be checked by its id.
class FirstRunStandIn : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // The single row leaves character 1 as the sole candidate whatever the weight, which makes
        // the draw's result fixed.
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
    // Looks in the running scene, not under mRoot, and gives null while no draw is showing.
    static GachaAnimationLayer* draw() { return childOf<GachaAnimationLayer>(running()); }

    engine::Layer* mRoot = nullptr;
};

// The claim's record, its diamonds and the draw have to come together or not at all. The same
// button is pressed with the insert refused and again with it allowed.
TEST_F(FirstRunStandIn, TheCampaignGrantsTenDiamondsOnlyOnceItsRowIsWritten)
{
    const int before = diamonds();
    EventLayer* events = EventLayer::create();
    mRoot->addChild(events);
    frame();
    engine::Node* ok = events->getChildByName("campaign")->getChildByName("ok");

    // The refusal covers the campaign table alone; user_parameter still takes writes, so an
    // unchanged balance means the reward waited for the record.
    refuseInserts("campaign");
    tap(ok);
    frame();
    EXPECT_FALSE(campaignClaimed());
    EXPECT_EQ(diamonds(), before);
    EXPECT_EQ(draw(), nullptr) << "no draw without the campaign's record";
    ASSERT_EQ(events->getParent(), mRoot) << "the popup stays to be pressed again";

    refuseInserts("campaign", false);
    tap(ok);
    frame();
    EXPECT_TRUE(campaignClaimed());
    EXPECT_EQ(diamonds(), before + 10);
    // Asserted first, because the next line uses the pointer.
    ASSERT_NE(draw(), nullptr);
    EXPECT_EQ(draw()->getCharaID(), 1);
}

} // namespace
