// End-of-play callbacks: once, after the last frame, on a later frame, never for a removed player.
#include "KitFixture.h"

#include "sskit/SS5Player.h"

#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Registers one short animation before each test and gives the tests players on the stage. Each
// test sets a callback that notes the engine frame in mCalls, so both the number of calls and
// their timing can be checked.
class PlayEndCallbackTest : public sskittest::KitFixture {
protected:
    // "ss_drop/box1": 4 frames at 8 fps, so a single play lasts 0.5 s (30 engine frames).
    void SetUp() override
    {
        KitFixture::SetUp();
        // A skipped or failed base set-up leaves nothing to build on, so no files are written.
        if (IsSkipped() || HasFatalFailure())
            return;
        writeAnimation("ss/drop/ss_drop_box/ss_drop_box.ssbp", "ss_drop/box1", 4, 8,
                       {"ss/drop/ss_drop_box/box1_0.png"});
        ss::ResourceManager::getInstance()->addData("ss/drop/ss_drop_box/ss_drop_box.ssbp");
    }

    // The player finds its data by the key "ss_drop_box", the file's name without folder and
    // extension, so the file must have been registered first.
    ss::Player* addPlayer()
    {
        auto* player = ss::Player::create();
        player->setData("ss_drop_box");
        stage()->addChild(player);
        return player;
    }

    std::vector<uint64_t> mCalls; // engine frame of each callback
};

TEST_F(PlayEndCallbackTest, AFinitePlayCallsBackOnceInTheFrameAfterItsLastFrame)
{
    ss::Player* player = addPlayer();
    ss::Player* seen = nullptr;
    // By the time the callback runs the play has stopped, yet the player still holds frame 3, the
    // last of the four counted from 0.
    player->setPlayEndCallback([&](ss::Player* p) {
        seen = p;
        mCalls.push_back(totalFrames());
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(p->getFrameNo(), 3);
    });
    player->play("ss_drop/box1", 1, 0);

    uint64_t lastFrameShown = 0;
    uint64_t ended = 0;
    // Stepping one engine frame at a time pins down when each change happens. The 120 frames are
    // four times the play's length, so a second call would be caught too.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        if (player->getFrameNo() == 3 && !lastFrameShown)
            lastFrameShown = totalFrames();
        if (!player->isPlaying() && !ended) {
            ended = totalFrames();
            // mCalls must still be empty in the frame where isPlaying turns false, as the call is
            // due one frame later.
            EXPECT_TRUE(mCalls.empty()) << "the callback ran inside the update that ended the play";
        }
    }
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(seen, player);
    EXPECT_LT(lastFrameShown, ended) << "the last frame must be on screen before the end";
    EXPECT_EQ(mCalls[0], ended + 1);
    // Taking the 120 stepped frames off the total gives the count at the start of the play, so the
    // difference is how long the play ran.
    EXPECT_NEAR(static_cast<double>(ended - (totalFrames() - 120)), 30, 1);
}

TEST_F(PlayEndCallbackTest, EndlessPlayNeverCallsBack)
{
    ss::Player* player = addPlayer();
    player->setPlayEndCallback([&](ss::Player*) { mCalls.push_back(totalFrames()); });
    player->play("ss_drop/box1", 0, 0);
    // Both start outside the range 0 to 3, so they end up right just when real frame numbers were
    // seen.
    int lowest = 4;
    int highest = -1;
    // 180 engine frames are 3 s, or six loops of 0.5 s, which gives a wrongly sent callback
    // several chances.
    for (int i = 0; i < 180; ++i) {
        frames(1);
        if (i > 40) { // well into the second loop
            lowest = std::min(lowest, player->getFrameNo());
            highest = std::max(highest, player->getFrameNo());
        }
    }
    EXPECT_TRUE(mCalls.empty());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 3);
}

// Removal must cancel the callback both during the play and in the gap between its end and the
// delivery. A player kept alive by a reference must stay silent as well, so the silence can't come
// from its destruction alone.
TEST_F(PlayEndCallbackTest, NoCallbackForAPlayerRemovedBeforeItIsDelivered)
{
    enum class When { Midway, InTheEndingFrame };
    struct Case {
        When when;
        bool keepAlive; // retained by the test after leaving the stage
    };
    const Case cases[] = {{When::Midway, false}, {When::Midway, true}, {When::InTheEndingFrame, false},
                          {When::InTheEndingFrame, true}};
    for (const auto& c : cases) {
        ss::Player* player = addPlayer();
        player->setPlayEndCallback([&](ss::Player*) { mCalls.push_back(totalFrames()); });
        player->play("ss_drop/box1", 1, 0);
        // 10 frames are a third of the play. The other branch stops in the very frame the play
        // ends, with the callback still pending.
        if (c.when == When::Midway)
            frames(10);
        else
            while (player->isPlaying())
                frames(1);
        // The reference is taken before the removal, because leaving the stage may release the
        // player. An empty one leaves its lifetime to the stage.
        engine::RefPtr<ss::Player> hold(c.keepAlive ? player : nullptr);
        player->removeFromParent();
        // 60 frames are enough for the rest of the play and the late delivery.
        frames(60);
        EXPECT_TRUE(mCalls.empty()) << "case " << static_cast<int>(c.when) << " kept " << c.keepAlive;
        mCalls.clear();
    }
}

// Just the first call starts a new play, so exactly two calls are expected and the player ends up
// stopped.
TEST_F(PlayEndCallbackTest, TheCallbackMayReplayTheSamePlayer)
{
    ss::Player* player = addPlayer();
    player->setPlayEndCallback([&](ss::Player* p) {
        mCalls.push_back(totalFrames());
        if (mCalls.size() == 1)
            p->play("ss_drop/box1", 1, 0);
    });
    player->play("ss_drop/box1", 1, 0);
    const uint64_t start = totalFrames();
    frames(150);
    ASSERT_EQ(mCalls.size(), 2u);
    // 30 frames of play and one more until the delivery make 31.
    EXPECT_NEAR(static_cast<double>(mCalls[0] - start), 31, 1);
    EXPECT_NEAR(static_cast<double>(mCalls[1] - mCalls[0]), 31, 1) << "the replay runs a whole play again";
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(PlayEndCallbackTest, TheCallbackMayRemoveThePlayer)
{
    // The weak reference sees the player without keeping it alive, so it turns null once the
    // player is gone.
    engine::WeakRef<ss::Player> weak;
    {
        ss::Player* player = addPlayer();
        weak.reset(player);
        player->setPlayEndCallback([&](ss::Player* p) {
            mCalls.push_back(totalFrames());
            p->removeFromParent();
            // Still alive for the rest of its own callback.
            EXPECT_EQ(p->getPlayAnimeName(), "ss_drop/box1");
        });
        player->play("ss_drop/box1", 1, 0);
    }
    frames(90);
    EXPECT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(weak.get(), nullptr) << "the removed player is released";
    EXPECT_EQ(stage()->getChildrenCount(), 0u);
}

// The pending callback belongs to one play: stopping or starting another drops it, even when that
// play has already ended. The replay is endless, so it can't produce a callback of its own that
// would blur the result.
TEST_F(PlayEndCallbackTest, StopOrANewPlayCancelsThePendingCallback)
{
    struct Case {
        bool replayEndless; // else stop()
        bool inTheEndingFrame; // after the play ended, before its callback is delivered
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        ss::Player* player = addPlayer();
        player->setPlayEndCallback([&](ss::Player*) { mCalls.push_back(totalFrames()); });
        player->play("ss_drop/box1", 1, 0);
        if (c.inTheEndingFrame)
            while (player->isPlaying())
                frames(1);
        else
            frames(10);
        if (c.replayEndless)
            player->play("ss_drop/box1", 0, 0);
        else
            player->stop();
        // Three times the length of a play, so a callback that was merely delayed would show up.
        frames(90);
        EXPECT_TRUE(mCalls.empty()) << (c.replayEndless ? "replayed" : "stopped")
                                    << (c.inTheEndingFrame ? " in the ending frame" : " midway");
        mCalls.clear();
        // Each case leaves the stage empty for the next player.
        player->removeFromParent();
    }
}

// Code waiting for the end of an animation must not hang when its data is missing. The play counts
// as a single frame, ends after it and reports this like a normal one, while the log names what
// was not found.
TEST_F(PlayEndCallbackTest, AOneFramePlayOfMissingDataStillCallsBack)
{
    ss::Player* player = ss::Player::create();
    player->setData("boss_alert"); // never registered
    stage()->addChild(player);
    player->setPlayEndCallback([&](ss::Player*) { mCalls.push_back(totalFrames()); });
    player->play("Animation/anime_1", 1, 0);
    frames(30);
    EXPECT_EQ(mCalls.size(), 1u);
    EXPECT_TRUE(logContains("no animation \"Animation/anime_1\" in data \"boss_alert\""));
}

} // namespace
