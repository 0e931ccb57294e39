// The cats: points of their paths, a stroll's timing, the mission cat, leaving, and the
// animations the intro scene builds from their frame times.
#include "TownStageFixture.h"

#include "Town/CharacterSprite.h"
#include "Town/Common/GameData.h"
#include "Town/IntroScene.h"

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Two cats with opposite habits: 7 walks and has irregular frame times, 8 stands and has two equal
// ones. Cat 7 has no picture for frame 6, and its times include a zero and a negative one.
class Cats : public TownStageFixture {
protected:
    void SetUp() override
    {
        TownStageFixture::SetUp();
        writeList("animations.plist",
            {
                { { "id", integer(7) }, { "walking", boolean(true) }, { "1", real("0.3") }, { "2", real("0.25") },
                    { "3", real("0.05") }, { "4", real("0.7") }, { "5", real("0.9") }, { "6", real("0") },
                    { "7", real("-1") } },
                { { "id", integer(8) }, { "walking", boolean(false) }, { "1", real("0.6") }, { "2", real("0.6") },
                    { "3", real("0") }, { "4", real("0") }, { "5", real("0") }, { "6", real("0") },
                    { "7", real("0") } },
            });
        picture("cat.png", 40, 40);
        // All the frames show the same picture, so the tests tell them apart by name alone.
        auto* cache = engine::SpriteFrameCache::getInstance();
        for (const char* name : { "chara7_1.png", "chara7_2.png", "chara7_3.png", "chara7_4.png", "chara7_5.png",
                 "chara7_7.png", "chara8_1.png", "chara8_2.png", "special_chara7_1.png" })
            cache->addSpriteFrame(engine::SpriteFrame::create("cat.png", engine::Rect(0, 0, 40, 40)), name);
        startStage();
    }
    // Every draw answers `value`: randomInt(1, n) gives 1 + value % n.
    static void drawAlways(uint32_t value)
    {
        engine::setRandomSource([value] { return value; });
    }
};

// The draw of 50 is a distance along x, and y follows by the same share. From (100, 200) to (300,
// 260) the share is 50 / 200 = 0.25, so y is 200 + 0.25 * 60 = 215. The reversed path counts from
// its own start and gives 250 and 245.
TEST_F(Cats, APathPointIsTheShareOfTheWayAlongX)
{
    drawAlways(49); // c = 50
    struct Case {
        engine::Vec2 start, end, point;
    };
    // The third path has no length and must give its start, without a division by zero. In the
    // fourth the width is only 0.5, so the 50 points go along the height of 200: the share is
    // again 0.25 and x becomes 100.125.
    const Case cases[] = {
        { { 100, 200 }, { 300, 260 }, { 150, 215 } },
        { { 300, 260 }, { 100, 200 }, { 250, 245 } },
        { { 80, 80 }, { 80, 80 }, { 80, 80 } },
        // Narrower than a point: it steps along the height instead.
        { { 100, 100 }, { 100.5f, 300 }, { 100.125f, 150 } },
    };
    for (const auto& c : cases) {
        auto* cat = CharacterSprite::createWithCid(7, 0);
        cat->setStartLocation(c.start);
        cat->setEndLocation(c.end);
        auto p = cat->getRandomLocation();
        EXPECT_NEAR(p.x, c.point.x, 1e-3) << c.start.x << "," << c.start.y;
        EXPECT_NEAR(p.y, c.point.y, 1e-3) << c.start.x << "," << c.start.y;
    }
}

// The speed holds along the slanted path, not along x: 50 across and 15 up are about 52.2 points,
// which take 5.22 s at 10 points a second. After the delay, 312 frames (5.2 s) fall just short and
// 315 (5.25 s) are enough.
TEST_F(Cats, AWalkingCatGoesTenPointsASecondAndRests)
{
    auto* intro = IntroScene::create();
    intro->loadAnimation(kesh::GameData::getInstance()->getAnimationInfo(7));
    drawAlways(49); // a start delay of 1.0 s, a target 50 points along x
    auto* cat = CharacterSprite::createWithCid(7, 0);
    EXPECT_FALSE(cat->isStanding());
    // The duration is the plain sum of all seven times, the negative one included, which makes 1.2
    // s.
    EXPECT_NEAR(cat->getAnimationDuration(), 0.3 + 0.25 + 0.05 + 0.7 + 0.9 - 1, 1e-5);
    cat->setStartLocation({ 100, 200 });
    cat->setEndLocation({ 300, 260 });
    cat->setPosition(100, 200);
    mScene->addChild(cat);
    cat->startAnimation();
    frames(60 + 312); // 1.0 s and 5.2 s: not there yet
    EXPECT_LT(cat->getPositionX(), 150);
    frames(3);
    EXPECT_EQ(cat->getPosition(), engine::Vec2(150, 215));
    EXPECT_EQ(cat->getSpriteFrame()->getName(), "chara7_1.png") << "rests on its first frame";
    // 375 frames have run, which is 6.25 s, and only whole seconds count.
    EXPECT_EQ(cat->getShowingTime(), 6) << "one more second for each second on the map";
}

// A mission id selects the special picture and leaves the cat without an animation time, though
// its row has frame times. Cat 0 has no row and gives null. The standing cat's duration is 0.6 +
// 0.6.
TEST_F(Cats, AMissionCatStandsOnItsMissionPicture)
{
    EXPECT_EQ(CharacterSprite::createWithCid(0, 0), nullptr);
    auto* cat = CharacterSprite::createWithCid(7, 3);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->getSpriteFrame()->getName(), "special_chara7_1.png");
    EXPECT_EQ(cat->getAnimationDuration(), 0);
    EXPECT_EQ(cat->getMissionId(), 3);
    auto* standing = CharacterSprite::createWithCid(8, 0);
    EXPECT_TRUE(standing->isStanding());
    EXPECT_FLOAT_EQ(standing->getAnimationDuration(), 1.2f);
}

TEST_F(Cats, ALeavingCatDropsItsTagAndGoesHalfASecondLater)
{
    // The RefPtr keeps the cat alive after its parent lets go of it; without it the last
    // getParent() could read a freed object.
    engine::RefPtr<CharacterSprite> cat(CharacterSprite::createWithCid(7, 0));
    cat->setTag(1007);
    mScene->addChild(cat.get());
    cat->goAway();
    EXPECT_EQ(cat->getTag(), -1);
    // 20 frames are a third of a second, so the cat is still on the scene; 15 more make about 0.58
    // s, past the half second.
    frames(20);
    EXPECT_EQ(cat->getParent(), mScene);
    frames(15);
    EXPECT_EQ(cat->getParent(), nullptr);
}

// An animation has one delay for all its frames, so a longer time is made by repeating a frame.
// The counts are cut, not rounded: as floats, 0.7 and 0.9 lie just below their decimal values and
// give 6 and 8, while 0.3 lies just above and gives 3.
TEST_F(Cats, FrameTimesBecomeWholeStepsOfATenth)
{
    auto* intro = IntroScene::create();
    intro->loadAnimation(kesh::GameData::getInstance()->getAnimationInfo(7));
    auto* animation = engine::AnimationCache::getInstance()->getAnimation("animation7");
    ASSERT_NE(animation, nullptr);
    // 0.3 -> 3, 0.25 -> 2, 0.05 -> 0, 0.7 -> 6, 0.9 -> 8; 0 and below, and the missing frame 6, none.
    std::vector<std::string> names;
    for (auto* frame : animation->getFrames())
        names.push_back(frame->getName());
    // The repeats stand side by side in frame order, 3 + 2 + 6 + 8 = 19 entries.
    std::vector<std::string> expected;
    for (auto [k, n] : { std::pair { 1, 3 }, { 2, 2 }, { 4, 6 }, { 5, 8 } })
        expected.insert(expected.end(), n, "chara7_" + std::to_string(k) + ".png");
    EXPECT_EQ(names, expected);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(animation->getLoops(), 1u);
    auto* first = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("chara7_1.png");
    // Compares the pointers, since a copy has the same name as the cached frame.
    EXPECT_NE(animation->getFrames().front(), first) << "copies of the cached frame";

    // Two times of 0.6 give 6 steps each, and the five zeros add none.
    intro->loadAnimation(kesh::GameData::getInstance()->getAnimationInfo(8));
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("animation8")->getFrames().size(), 12u);
}

} // namespace
