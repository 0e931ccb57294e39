// A building's harvest cycle against the saved clock, its ready mark and its pictures.
#include "TownStageFixture.h"

#include "Town/BuildingSprite.h"
#include "Town/Common/UserData.h"
#include "UD.h"

#include "engine/scene/ParticleSystem.h"

namespace {

// A fixed present, so saved starts and elapsed times come out as exact numbers.
constexpr std::time_t kNow = 1800000000;

// Levels 1 and 3 share a picture and a 300 s cycle, while level 2 takes 600 s and has no _0
// picture. Each test places building 1 with a chosen age, then moves time either with step() or by
// setting mClock.
class Building : public TownStageFixture {
protected:
    void SetUp() override
    {
        TownStageFixture::SetUp();
        // The lambda reads mClock at each call, so a test changes the time by assigning to the
        // member.
        engine::setClock([this] { return mClock; });
        writeList("building1.plist",
            {
                { { "level", integer(1) }, { "image_name", text("hut") }, { "collecting_second", integer(300) } },
                { { "level", integer(2) }, { "image_name", text("tower") }, { "collecting_second", integer(600) } },
                { { "level", integer(3) }, { "image_name", text("hut") }, { "collecting_second", integer(300) } },
            });
        picture("map/hut_0.png", 200, 100);
        picture("map/hut_1.png", 60, 30);
        picture("map/tower_1.png", 80, 160); // no _0 picture: a sign marks it
        picture("sign.png", 20, 20);
        writeFile("resource/town/res/collectable.plist",
            "<plist><dict><key>maxParticles</key><integer>5</integer><key>duration</key><real>-1</real>"
            "<key>textureFileName</key><string>sign.png</string></dict></plist>");
        startStage();
    }
    // A building of level `level` whose cycle started `ago` seconds before now.
    BuildingSprite* place(int level, long ago)
    {
        // The start must be saved before loadTimer() below reads it. A negative `ago` puts the
        // start in the future: -50 saves kNow + 50.
        kesh::UserData::getInstance()->setTimeForBuilding(1, kNow - ago);
        auto* building = BuildingSprite::create(1);
        // The level is set before the timer is loaded, because its row gives the cycle length that
        // the elapsed time is compared with.
        building->setLevel(level);
        building->setStepCallback([this](int left) { mLeft.push_back(left); });
        mScene->addChild(building);
        building->loadTimer();
        return building;
    }
    static bool hasParticle(BuildingSprite* b)
    {
        // The emitter is recognised by its type among the direct children; it needs no tag or
        // name.
        for (auto* child : b->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child))
                return true;
        return false;
    }

    std::time_t mClock = kNow;
    // The seconds left, in the order the step callback reported them.
    std::vector<int> mLeft;
};

// The limit is inclusive: 299 s of 300 is not ready, and one step of 1 s brings the count to 300,
// with 0 left.
TEST_F(Building, OneSecondShortCountsOnAndTheNextStepMakesItReady)
{
    auto* b = place(1, 299);
    EXPECT_FALSE(b->isCollectable());
    EXPECT_EQ(b->getCurrentTime(), 299);
    EXPECT_EQ(b->getCollectingTime(), 300);
    b->step(1.0f);
    EXPECT_TRUE(b->isCollectable());
    EXPECT_TRUE(hasParticle(b));
    EXPECT_EQ(mLeft.back(), 0);
    EXPECT_LT(b->getMark()->getOpacity(), 255) << "fades in";
    frames(20);
    EXPECT_EQ(b->getMark()->getOpacity(), 255);
    // The number of callbacks is kept before another step, because the last value alone would not
    // show a repeated report of 0.
    std::size_t calls = mLeft.size();
    b->step(1.0f);
    EXPECT_EQ(mLeft.size(), calls) << "a ready building counts no more";
}

// Covers the starts that don't lie within one cycle. 1000 s is past the 300 s limit and is kept as
// it is, not cut to 300; a start 50 s ahead would give -50, so the count becomes 0 and the saved
// start is replaced.
TEST_F(Building, LongAgoIsReadyAtOnceAndTheFutureStartsAgain)
{
    auto* ready = place(1, 1000);
    EXPECT_TRUE(ready->isCollectable());
    EXPECT_EQ(ready->getMark()->getOpacity(), 255) << "without a fade";
    EXPECT_EQ(ready->getCurrentTime(), 1000);
    EXPECT_TRUE(hasParticle(ready));

    auto* early = place(1, -50);
    EXPECT_FALSE(early->isCollectable());
    EXPECT_EQ(early->getCurrentTime(), 0);
    EXPECT_EQ(kesh::UserData::getInstance()->getTimeForBuilding(1), kNow) << "the start becomes now";

    // An empty string stands for a time that was never saved. The building is made by hand here
    // because place() would save a start first.
    UD::saveString("building_1_time", "");
    auto* never = BuildingSprite::create(1);
    never->setLevel(1);
    never->loadTimer();
    EXPECT_TRUE(never->isCollectable()) << "never saved: ready as soon as it is placed";
}

TEST_F(Building, StepsAddWholeSecondsOnly)
{
    auto* b = place(1, 0);
    const std::pair<float, int> steps[] = { { 1.9f, 1 }, { 0.0f, 1 }, { 0.5f, 1 }, { 2.0f, 3 } };
    for (auto [dt, total] : steps) {
        b->step(dt);
        EXPECT_EQ(b->getCurrentTime(), total) << dt;
    }
    EXPECT_EQ(mLeft.back(), 297);
}

TEST_F(Building, TheHarvestFadesTheMarkAndRestartsTheCycle)
{
    auto* b = place(1, 1000);
    // The clock moves on by 7 s so that the saved start can be told from both the old start and
    // kNow.
    mClock = kNow + 7;
    // Clearing the ready state resets the count and drops the particles; saveTimer() then stores
    // the present as the new start.
    b->setCollectable(false, true);
    b->saveTimer();
    EXPECT_FALSE(b->isCollectable());
    EXPECT_EQ(b->getCurrentTime(), 0);
    EXPECT_FALSE(hasParticle(b));
    EXPECT_EQ(UD::loadString("building_1_time"), std::to_string(kNow + 7));
    frames(20);
    EXPECT_EQ(b->getMark()->getOpacity(), 0);
}

// The level changes in the middle of a cycle: 400 s of 600 carry over to a level that needs 300,
// and the next step compares 401 with 300.
TEST_F(Building, ALevelUpKeepsTheCountedTimeWithTheNewCycle)
{
    auto* b = place(2, 400);
    EXPECT_FALSE(b->isCollectable()) << "400 of 600";
    b->setLevel(3);
    b->updateTimer();
    EXPECT_EQ(b->getCurrentTime(), 400);
    b->step(1.0f);
    EXPECT_TRUE(b->isCollectable()) << "past the 300 s of the new level";
}

TEST_F(Building, PicturesOfTheLevelAndTheSignWithoutABody)
{
    auto* b = BuildingSprite::create(1);
    b->setLevel(1);
    EXPECT_EQ(b->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(b->getMark()->getContentSize(), engine::Size(60, 30));
    EXPECT_EQ(b->getMark()->getPosition(), engine::Vec2(0, 110)) << "10 above the top-left corner";
    EXPECT_FALSE(b->isSignMode());

    // The tower has only its _1 picture, so that becomes the body and sign.png becomes the mark.
    // The mark is drawn at double size and sits 70 above the body's top, 160 + 70 = 230, instead
    // of the usual 10.
    b->setLevel(2);
    EXPECT_TRUE(b->isSignMode());
    EXPECT_EQ(b->getContentSize(), engine::Size(80, 160)) << "the _1 picture is the body";
    EXPECT_EQ(b->getMark()->getContentSize(), engine::Size(20, 20));
    EXPECT_EQ(b->getMark()->getPosition(), engine::Vec2(0, 230));
    EXPECT_FLOAT_EQ(b->getMark()->getScale(), 2.0f);

    // The list ends at level 3, so level 9 finds no row, and both the level and the picture stay
    // those of level 2.
    b->setLevel(9);
    EXPECT_EQ(b->getLevel(), 2) << "a level without a row changes nothing";
    EXPECT_EQ(b->getContentSize(), engine::Size(80, 160));
}

} // namespace
