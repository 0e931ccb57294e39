/*
 * Runs particle systems through their whole life, from a property list on disk to particles in a
 * running scene, and checks their counts, motion, removal and handling of bad input. Each test
 * builds a list as text, writes it to the fixture's folder, creates a system from that file and,
 * where time matters, adds it to the scene and steps the Director by sixtieths of a second. The
 * expected values therefore follow from frame counts and not from the clock. The picture the lists
 * name has to exist before a system is created, and the replaceable random source is shared state
 * that is put back after every test.
 */
#include "RenderFixture.h"

#include "engine/base/Log.h"
#include "engine/base/Seams.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystemQuad.h"

#include <fstream>

namespace engine::render::test {
namespace {

// A particle list with the keys the game's effects use; `extra` is spliced into the dict.
std::string particlePlist(float duration, int maxParticles, float life, const std::string& extra = "")
{
    // Start and finish are the same red and the same size, so a particle looks alike at any age.
    // No speed is given, so particles stay at the source unless `extra` sets one. As `extra` comes
    // last it can also repeat a key: the spread test gives angleVariance again and needs the later
    // value to win.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>")
        + "<key>duration</key><real>" + std::to_string(duration) + "</real>" + "<key>maxParticles</key><integer>"
        + std::to_string(maxParticles) + "</integer>" + "<key>particleLifespan</key><real>" + std::to_string(life)
        + "</real>" + "<key>particleLifespanVariance</key><real>0</real>" + "<key>emitterType</key><integer>0</integer>"
        + "<key>angle</key><real>90</real><key>angleVariance</key><real>0</real>"
        + "<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>8</real>"
        + "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>"
        + "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>"
        + "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>"
        + "<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>"
        + "<key>textureFileName</key><string>dot.tga</string>" + extra + "</dict></plist>\n";
}

class ParticleTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // The lists name dot.tga as their texture, so it is written before any test loads one. It
        // is white, which lets the particle colour come through unchanged.
        solidPicture("dot.tga", 8, 8, Color4B(255, 255, 255, 255));
        Director::getInstance()->runWithScene(mScene);
        frames(1);
    }
    void TearDown() override
    {
        // One test installs a source that refers to a local variable of its own body, which no
        // longer exists here. The source has to go before anything else can draw from it, and this
        // also runs when a test stops early at an ASSERT.
        resetRandomSource();
        RenderFixture::TearDown();
    }
    std::string writePlist(const std::string& name, const std::string& text)
    {
        std::string path = mDir.path() + name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(path) << text;
        return path;
    }
    void frames(int n)
    {
        // A fixed step makes time exact: 12 frames are 0.2 s however long they take to run.
        for (int i = 0; i < n; ++i)
            Director::getInstance()->mainLoop(1.f / 60);
    }
    bool inScene(Node* node) const
    {
        const auto& children = mScene->getChildren();
        return std::find(children.begin(), children.end(), node) != children.end();
    }
};

TEST_F(ParticleTest, EmitsThenRemovesItselfAfterItsDuration)
{
    ParticleSystemQuad* system = ParticleSystemQuad::create(writePlist("burst.plist", particlePlist(0.5f, 20, 0.3f)));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(320, 500);
    mScene->addChild(system);
    // The scene may free the system once it finishes, which would leave the plain pointer
    // dangling. The weak reference is therefore checked before each later use.
    WeakRef<ParticleSystem> alive(system);

    frames(12); // 0.2 s
    ASSERT_TRUE(alive);
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_LE(system->getParticleCount(), 20);
    EXPECT_TRUE(system->isActive());
    draw();
    EXPECT_GT(countPixels(310, 490, 330, 600, [](const Color4B& c) { return isColor(c, 255, 0, 0, 10); }), 0);

    frames(24); // 0.6 s: emission over, particles still living out
    ASSERT_TRUE(alive);
    EXPECT_FALSE(system->isActive());
    EXPECT_TRUE(inScene(system));
    EXPECT_GT(system->getParticleCount(), 0) << "the last particles live on after the emission";

    frames(24); // 1.0 s: past the duration and the last particle's life
    // Holds both when the system has been freed and when something still keeps it but it has left
    // the scene. The order matters: get() is reached only while the system is alive.
    EXPECT_FALSE(alive && inScene(alive.get()));
}

TEST_F(ParticleTest, StaysWithoutAutoRemoveAndRestartsOnReset)
{
    ParticleSystemQuad* system = ParticleSystemQuad::create(writePlist("burst.plist", particlePlist(0.2f, 10, 0.1f)));
    ASSERT_NE(system, nullptr);
    mScene->addChild(system);
    // 40 frames are about 0.67 s, well past the 0.2 s of emission and the 0.1 s a particle lives.
    frames(40);
    EXPECT_TRUE(inScene(system));
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    system->resetSystem();
    // Three frames are 0.05 s, short enough that the restarted system is still emitting and its
    // first particles have not died.
    frames(3);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
}

TEST_F(ParticleTest, GravityAndSpeedMoveTheParticles)
{
    // Thrown up at 300 points/s, pulled down at 600: up first, then below the source.
    ParticleSystemQuad* system = ParticleSystemQuad::create(writePlist("throw.plist",
        particlePlist(-1, 1, 5.f,
            "<key>speed</key><real>300</real><key>gravityx</key><real>0</real>"
            "<key>gravityy</key><real>-600</real>")));
    ASSERT_NE(system, nullptr);
    // One particle at once, living 5 s.
    system->setEmissionRate(1000);
    mScene->addChild(system);
    frames(15);
    ASSERT_EQ(system->getParticleCount(), 1);
    // After 0.25 s the height is about 300 * 0.25 - 300 * 0.0625 = 56. After 1.25 s it is about
    // 375 - 469 = -94, below the source.
    EXPECT_GT(system->getParticles()[0].position.y, 40);
    frames(60);
    EXPECT_LT(system->getParticles()[0].position.y, 0);
    EXPECT_NEAR(system->getParticles()[0].position.x, 0, 0.01);
}

TEST_F(ParticleTest, DrawsOneRandomNumberFromTheGame)
{
    int draws = 0;
    // The source gives the same number each time, so particles drawing from it directly would all
    // fly the same way. It is set before the system is created, so draws made while loading count
    // as well.
    setRandomSource([&draws] {
        ++draws;
        return 12345u;
    });
    ParticleSystemQuad* system = ParticleSystemQuad::create(writePlist("spread.plist",
        particlePlist(1, 30, 0.5f,
            "<key>angleVariance</key><real>180</real>"
            "<key>speed</key><real>100</real>")));
    ASSERT_NE(system, nullptr);
    mScene->addChild(system);
    frames(20);
    EXPECT_GT(system->getParticleCount(), 1);
    // The game's random sequence moves on by one per system, however many particles are emitted,
    // so effects do not shift the numbers the game gets next.
    EXPECT_EQ(draws, 1);
    // The spread still differs from particle to particle.
    const auto& particles = system->getParticles();
    EXPECT_NE(particles[0].direction.x, particles[1].direction.x);
}

TEST_F(ParticleTest, MissingOrBrokenFileGivesNull)
{
    LogCapture capture;
    EXPECT_EQ(ParticleSystemQuad::create(mDir.path() + "none.plist"), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create(writePlist("broken.plist", "<plist><dict><key>dur")), nullptr);
    EXPECT_TRUE(capture.contains("none.plist"));
    // A huge particle count is capped rather than reserved.
    ParticleSystemQuad* huge = ParticleSystemQuad::create(writePlist("huge.plist", particlePlist(1, 2000000000, 1)));
    ASSERT_NE(huge, nullptr);
    EXPECT_LE(huge->getTotalParticles(), 10000);
}

TEST_F(ParticleTest, CountsAndSwitchesBeyondAnIntAreClampedNotWrapped)
{
    // Reals far outside an int (and not a number at all) where the file wants whole numbers.
    struct Case {
        const char* count;
        const char* switches;
        int total;
    } cases[] = {
        {"1e30", "1e30", 10000},
        {"-1e30", "-1e30", 0},
        {"3e9", "nan", 10000},
        {"nan", "-3e9", 0},
    };
    // The replaced texts must match what particlePlist writes for a count of 0 to the letter;
    // otherwise find returns npos and replace throws. As an example of wrapping, 3e9 squeezed into
    // 32 bits would become -1294967296, where the test wants the cap of 10000.
    for (const auto& c : cases) {
        std::string plist = particlePlist(1, 0, 1);
        const std::string from = "<key>maxParticles</key><integer>0</integer>";
        plist.replace(plist.find(from), from.size(), std::string("<key>maxParticles</key><real>") + c.count + "</real>");
        plist.replace(plist.find("<key>emitterType</key><integer>0</integer>"),
            std::string("<key>emitterType</key><integer>0</integer>").size(),
            std::string("<key>emitterType</key><real>") + c.switches + "</real><key>blendFuncDestination</key><real>"
                + c.switches + "</real>");
        ParticleSystemQuad* system = ParticleSystemQuad::create(writePlist("counts.plist", plist));
        ASSERT_NE(system, nullptr) << c.count;
        EXPECT_EQ(system->getTotalParticles(), c.total) << c.count;
        // The same odd value feeds the emitter type and the blend destination, and neither may
        // switch the system away from gravity mode or into additive blending.
        EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::GRAVITY) << c.switches;
        EXPECT_FALSE(system->isBlendAdditive()) << c.switches;
    }
}

} // namespace
} // namespace engine::render::test
