// Players advance with time, step and start frame, and show each frame's picture.
#include "KitFixture.h"

#include "sskit/SS5Player.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

#include <gtest/gtest.h>

namespace {

class PlayerTest : public sskittest::KitFixture {
protected:
    // "chara1/stay": 4 frames at 8 fps (0.5 s), pictures stay_0 and stay_1.
    void SetUp() override
    {
        KitFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        writeAnimation("ss/chara/chara1/chara1.ssbp", "chara1/stay", 4, 8,
                       {"ss/chara/chara1/stay_0.png", "ss/chara/chara1/stay_1.png"});
        ss::ResourceManager::getInstance()->addData("ss/chara/chara1/chara1.ssbp", ss::ResourceManager::s_null);
    }

    ss::Player* addPlayer()
    {
        auto* player = ss::Player::create();
        player->setData("chara1");
        stage()->addChild(player);
        return player;
    }
};

TEST_F(PlayerTest, FrameNumberFollowsTimeStepStartFrameAndTimeScale)
{
    struct Case {
        float step;
        int start;
        float timeScale;
        int loop;
        int frames;   // of 1/60 s
        int expected; // frame number then
    };
    // At 8 fps a frame lasts 7.5 engine frames; the sample points avoid the boundaries.
    const Case cases[] = {
        {1, 0, 1, 0, 0, 0},
        {1, 0, 1, 0, 12, 1},  // 1.6 frames in
        {2, 0, 1, 0, 12, 3},  // twice as fast
        {0.5f, 0, 1, 0, 12, 0},
        {1, 2, 1, 0, 0, 2},   // starts where asked
        {1, 2, 1, 0, 12, 3},
        {1, 0, 1, 0, 36, 0},  // 4.8 frames: the endless play wrapped
        {1, 0, 2, 0, 12, 3},  // the engine's time scale applies
        {1, 0, 1, 1, 45, 3},  // a finished play stays on its last frame
        {1, 9, 1, 0, 0, 3},   // a start past the end is the last frame
        {0, 1, 1, 0, 30, 1},  // step 0 holds the frame
    };
    for (const auto& c : cases) {
        engine::Director::getInstance()->setTimeScale(c.timeScale);
        ss::Player* player = addPlayer();
        player->setStep(c.step);
        player->play("chara1/stay", c.loop, c.start);
        frames(c.frames);
        EXPECT_EQ(player->getFrameNo(), c.expected)
            << "step " << c.step << " start " << c.start << " scale " << c.timeScale << " after " << c.frames;
        EXPECT_EQ(player->getMaxFrame(), 4);
        player->removeFromParent();
    }
    engine::Director::getInstance()->setTimeScale(1);
}

TEST_F(PlayerTest, AStepTooLargeToMeasureKeepsAnEndlessPlayGoing)
{
    // 11 frames at 30 fps: two engine frames each.
    writeAnimation("ss/chara/chara2/chara2.ssbp", "chara2/stay", 11, 30, {"ss/chara/chara1/stay_0.png"});
    ss::ResourceManager::getInstance()->addData("ss/chara/chara2/chara2.ssbp", ss::ResourceManager::s_null);
    auto* player = ss::Player::create();
    player->setData("chara2");
    stage()->addChild(player);
    // One frame at a step that moves the clock by some 10^29 frames, then the normal speed.
    player->setStep(1e30f);
    player->play("chara2/stay", 0, 1);
    frames(1);
    const int landed = player->getFrameNo();
    ASSERT_GE(landed, 0);
    ASSERT_LT(landed, 11);
    player->setStep(1);
    for (int k = 1; k <= 11; ++k) {
        frames(2);
        EXPECT_EQ(player->getFrameNo(), (landed + k) % 11) << "frame " << k << " after the long step";
    }
}

TEST_F(PlayerTest, StepTwoEndsAFinitePlayInHalfTheTime)
{
    struct Case {
        float step;
        int loop;
        int start;
        double seconds; // until the play ends
    };
    const Case cases[] = {
        {1, 1, 0, 0.5}, {2, 1, 0, 0.25}, {1, 2, 0, 1.0}, {1, 1, 2, 0.25}, {0.5f, 3, 1, 2.75},
    };
    for (const auto& c : cases) {
        ss::Player* player = addPlayer();
        player->setStep(c.step);
        player->play("chara1/stay", c.loop, c.start);
        int ran = 0;
        while (player->isPlaying() && ran < 600)
            ran += frames(1);
        EXPECT_NEAR(ran, c.seconds * 60, 1.0) << "step " << c.step << " loop " << c.loop << " start " << c.start;
        player->removeFromParent();
    }
}

TEST_F(PlayerTest, ShowsEachFramesPictureThroughItsChildSprite)
{
    ss::Player* player = addPlayer();
    player->play("chara1/stay", 0, 0);
    EXPECT_EQ(player->getContentSize(), engine::Size(6, 4));
    const std::string folder = writablePath() + "resource/ss/chara/chara1/";
    // Four frames over two pictures: two frames each.
    const std::pair<int, std::string> samples[] = {{0, "stay_0.png"}, {8, "stay_0.png"}, {16, "stay_1.png"},
                                                   {23, "stay_1.png"}, {31, "stay_0.png"}};
    int at = 0;
    for (const auto& [frame, picture] : samples) {
        frames(frame - at);
        at = frame;
        engine::Texture2D* texture = player->getFrameSprite()->getTexture();
        ASSERT_NE(texture, nullptr) << "engine frame " << frame;
        EXPECT_EQ(texture->getPath(), folder + picture) << "engine frame " << frame;
    }
}

TEST_F(PlayerTest, StopHoldsTheFrameAndAPausedNodeDoesNotAdvance)
{
    ss::Player* player = addPlayer();
    player->play("chara1/stay", 0, 0);
    frames(12);
    player->stop();
    frames(30);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->getFrameNo(), 1);

    player->play("chara1/stay", 0, 0);
    player->pause();
    frames(30);
    EXPECT_EQ(player->getFrameNo(), 0);
    player->resume();
    frames(12);
    EXPECT_EQ(player->getFrameNo(), 1);
}

TEST_F(PlayerTest, AMissingFileOrNameGivesOneLoggedFrame)
{
    struct Case {
        std::string data;
        std::string anime;
    };
    ss::ResourceManager::getInstance()->addData("ss/chara/chara404/chara404.ssbp");
    const Case cases[] = {{"chara404", "chara404/stay"}, {"chara1", "chara1/dance"}, {"", "chara1/stay"}};
    for (const auto& c : cases) {
        clearLog();
        ss::Player* player = addPlayer();
        player->setData(c.data);
        player->play(c.anime, 0, 3);
        EXPECT_EQ(player->getMaxFrame(), 1) << c.data << " " << c.anime;
        EXPECT_EQ(player->getPlayAnimeName(), c.anime);
        frames(20);
        EXPECT_EQ(player->getFrameNo(), 0) << c.data << " " << c.anime;
        EXPECT_EQ(player->getFrameSprite()->getTexture(), nullptr);
        EXPECT_TRUE(logContains("no animation \"" + c.anime + "\" in data \"" + c.data + "\""));
        player->removeFromParent();
    }
}

} // namespace
