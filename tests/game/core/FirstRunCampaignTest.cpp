// The first run's campaign popup: a failed save stops it and leaves no lasting state behind.
// The first draw's own failures are the gacha tests'.
#include "StartupFixture.h"

#include "home/EventLayer.h"

#include "engine/scene/Layer.h"

namespace {

// Runs the campaign popup inside a live scene, because its button has to take taps and the layer's
// parent shows whether the popup has closed.
class FirstRunCampaign : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // The tables are written after the base set-up has chosen the writable folder and before
        // any EventLayer exists to read them.
        writeCsv("first_gacha", "chara_id,level,weight\nint,int,int\n1,2,1\n");
        writeCsv("chara_master", "id,name\nint,string\n1,Alder\n");
        writeCsv("chara/chara_1", "level,skill,count\nint,int,int\n1,7,1\n2,0,0\n3,8,1\n");
        mRoot = engine::Layer::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(mRoot);
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }

    // Reads the saved balance from the database, not a label; at(0) throws and fails the test if
    // the player's row is missing.
    static int diamonds()
    {
        return WXSqlite::getInstance()->selectData("diamond", "user_parameter", "id = 1").at(0).at("diamond");
    }
    static bool campaignClaimed() { return !WXSqlite::getInstance()->selectData("id", "campaign", "id = 1").empty(); }

    engine::Layer* mRoot = nullptr;
};

// Presses the same button twice, first with inserts into campaign refused and then allowed. The
// second press shows that the failure did not use up the popup.
TEST_F(FirstRunCampaign, TheCampaignGrantsTenDiamondsOnlyOnceItsRowIsWritten)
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
    // Exactly ten more than at the start, so the refused press added nothing that the second one
    // could hide.
    EXPECT_EQ(diamonds(), before + 10);
    EXPECT_NE(popup->getChildByTag(1), nullptr) << "the boxes come";
}

} // namespace
