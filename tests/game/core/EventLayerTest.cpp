// The home-event layer's store-review prompt: every third launch, once per launch, until the
// player has answered it.
#include "StartupFixture.h"

#include "host/HostFixture.h"

#include "home/EventLayer.h"

#include "engine/scene/Layer.h"

#include <algorithm>

namespace {

class EventLayerReview : public StartupFixture {
protected:
    // Sets the three saved values the prompt depends on. They are written before
    // EventLayer::create(), because the prompt is already there or missing when create() returns.
    static void launches(bool answered, int count, bool thisLaunch)
    {
        UD::saveBool("StoreReviewFlag", answered);
        UD::saveInt("AppLaunchCount", count);
        UD::saveBool("AppLauncFlag", thisLaunch);
    }
    // Claimed campaign, so only the review prompt can show.
    static void campaignClaimed() { ASSERT_TRUE(WXSqlite::getInstance()->insertData("campaign", "id", "1")); }
};

TEST_F(EventLayerReview, ShowsOnEveryThirdLaunchUntilAnswered)
{
    // Each of the last four cases breaks one condition: the count is 0, which divides by three but
    // is no launch to ask on; the count is no multiple of three; the launch flag is down; or the
    // player has answered.
    struct Case {
        bool answered;
        int count;
        bool thisLaunch;
        bool shown;
    };
    const Case cases[] = {
        { false, 3, true, true },
        { false, 6, true, true },
        { false, 0, true, false },
        { false, 4, true, false },
        { false, 3, false, false },
        { true, 3, true, false },
    };
    // One row serves all cases, since the loop changes nothing but the settings.
    campaignClaimed();
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "answered " << c.answered << ", launch " << c.count << ", flag " << c.thisLaunch);
        launches(c.answered, c.count, c.thisLaunch);
        // The layer is never added to a scene here; its children can be checked straight after
        // create().
        EventLayer* layer = EventLayer::create();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getChildByName("review") != nullptr, c.shown);
        // Shown once per launch: showing it clears the launch flag, nothing else touches it.
        EXPECT_EQ(UD::loadBool("AppLauncFlag"), c.thisLaunch && !c.shown);
        EXPECT_EQ(UD::loadBool("StoreReviewFlag"), c.answered);
    }
}

TEST_F(EventLayerReview, EitherAnswerEndsThePromptForGoodAndOnlyYesOpensTheStore)
{
    // The desktop host records what the game asks of it.
    ASSERT_NE(host::JniHelper::getJavaVM(), nullptr);
    // The reset comes before the start, so the host begins without state from an earlier test in
    // the same process.
    hosttest::callHost<void>("reset", "()V");
    ASSERT_TRUE(host::HostRuntime::start(writable()));
    campaignClaimed();
    const struct {
        const char* button;
        bool store;
    } cases[] = { { "yes", true }, { "no", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        launches(false, 3, true);
        // Forgets the calls of the round before; otherwise the openStore made by "yes" would still
        // be counted in the round for "no".
        hosttest::callHost<void>("clearReceived", "()V");
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* root = engine::Layer::create();
        scene->addChild(root);
        EventLayer* layer = EventLayer::create();
        root->addChild(layer);
        auto* director = engine::Director::getInstance();
        // The first round finds no running scene and has to start one; the second replaces the
        // scene left by the first.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        frame();
        // The tap below needs the new scene to be the running one, so this is settled before the
        // buttons are looked up.
        ASSERT_EQ(running(), scene);

        engine::Node* review = layer->getChildByName("review");
        ASSERT_NE(review, nullptr);
        engine::Node* answer = review->getChildByName(c.button);
        ASSERT_NE(answer, nullptr);
        tap(answer);
        EXPECT_TRUE(UD::loadBool("StoreReviewFlag"));
        EXPECT_TRUE(root->getChildren().empty()) << "the layer goes with the prompt";
        // Both answers set StoreReviewFlag, so the recorded host calls are what tells them apart:
        // one openStore for "yes", none for "no".
        const auto calls = hosttest::receivedCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "openStore"), c.store ? 1 : 0);

        // The next launch that would qualify shows nothing any more.
        launches(true, 6, true);
        // Launch 6 with its flag up would show the prompt, as the test above proves, so its
        // absence comes from the saved answer alone.
        EventLayer* next = EventLayer::create();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getChildByName("review"), nullptr);
    }
}

} // namespace
