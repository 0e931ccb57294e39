// The application object through the harness: the launch bookkeeping and the background and
// foreground hooks, with what the desktop host received.
#include "host/HostFixture.h"
#include "support/TestServer.h"

#include "AppDelegate.h"
#include "Splash.h"
#include "StoreHandler_android.h"
#include "Town/TownScene.h"
#include "UD.h"

#include "engine/base/Seams.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HarnessTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using hosttest::callHost;

// Launches the real AppDelegate in the harness and compares the calls the desktop host received
// with exact lists. The fixture prepares the writable directory, the configuration and the host,
// and then calls seed(), where derived fixtures store what an earlier run would have left. Tests
// that look at one step note the length of the host's list first and use receivedSince to take
// only what came later. RecordingTown stores that length when its hooks run, which places them
// between the host calls.
std::vector<std::string> receivedSince(std::size_t from)
{
    auto calls = hosttest::receivedCalls();
    return std::vector<std::string>(calls.begin() + static_cast<long>(std::min(from, calls.size())), calls.end());
}

// The fields after the text are the delay in seconds and the id: 10 hours, then 1, 3 and 5 days.
// Lists are compared whole, so the order here is the order in which the calls must arrive.
const std::vector<std::string> kTownReminders {
    "showLocalNotification|収穫できる建物があるニャ！|36000|1",
    "showLocalNotification|今日もそよかぜ島はいい天気にゃ！遊びにきてほしいにゃ！|86400|2",
    "showLocalNotification|建物をレベルアップして、そよかぜ島を発展させよう！|259200|3",
    "showLocalNotification|ねこたちが遊びに来てくれるのを心待ちにしています！|432000|4",
};
const std::vector<std::string> kTownCancels {
    "cancelLocalNotification|1", "cancelLocalNotification|2", "cancelLocalNotification|3",
    "cancelLocalNotification|4",
};

// The town screen, noting how many host calls had arrived when its hooks ran.
class RecordingTown : public TownScene {
public:
    // Returns the derived type, and the tests find the node in the tree by that class name. It is
    // autoreleased, so the scene it is added to keeps it alive.
    static RecordingTown* create()
    {
        auto* town = new RecordingTown();
        town->init();
        town->autorelease();
        return town;
    }
    // The town's own hook is not called from here, so the override notes a position in the host's
    // list and adds no calls to it.
    void onEnterBackground() override { backgroundAt.push_back(hosttest::receivedCalls().size()); }
    void onEnterForeground() override { foregroundAt.push_back(hosttest::receivedCalls().size()); }
    // Static, so the counts can be read without holding on to the town. They also live on from
    // test to test, so a test that reads them has to clear them first.
    static inline std::vector<std::size_t> backgroundAt;
    static inline std::vector<std::size_t> foregroundAt;
};

class AppDelegateLaunch : public engine::testing::HarnessTest {
protected:
    std::unique_ptr<engine::Application> createApplication() override { return std::make_unique<AppDelegate>(); }

    // The order matters. The VM must exist before the host can be called, and the host is reset
    // before it is started on this test's directory. seed() comes last, so what it stores is not
    // wiped by the steps before it. A failed ASSERT only leaves this function.
    void prepareWritable(const std::string& dir) override
    {
        // The package's location comes from the environment, so these tests need that variable set
        // and not empty.
        const char* package = std::getenv("BRIGHTMOOR_PACKAGE_DIR");
        ASSERT_TRUE(package && *package);
        auto* files = engine::FileUtils::getInstance();
        files->setPackageRoot(std::string(package) + "/assets/");
        files->setWritablePath(dir);
        // No server answers here: the start-up stays on its own screens.
        const std::string nobody = "http://127.0.0.1:" + std::to_string(testsupport::TestServer::closedPort());
        std::ofstream(dir + "config.json") << "{\"resource_server\": \"" << nobody << "/\", \"terms_server\": \""
                                           << nobody << "\", \"ad_server\": \"" << nobody << "\"}";
        // Loaded before the application starts, so the start-up already finds the closed local
        // port in place of a server.
        engine::Configuration::getInstance().loadFile(dir + "config.json");
        ASSERT_NE(host::JniHelper::getJavaVM(), nullptr);
        callHost<void>("reset", "()V");
        ASSERT_TRUE(host::HostRuntime::start(dir));
        StoreHandler_android::registerNatives();
        seed(dir);
    }
    // Empty for a first launch, where nothing has been saved yet. Overrides run before the launch
    // is counted, as the tenth-launch test shows by storing 9 and reading 10.
    virtual void seed(const std::string&) {}

    void writeCsv(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(writablePath() + "resource/csv");
        std::ofstream(writablePath() + "resource/csv/" + name + ".csv", std::ios::binary) << text;
    }
};

// Nothing was seeded, so every value read here was written by the launch itself. The host's list
// is compared from its start, which also shows that a launch schedules no reminder.
TEST_F(AppDelegateLaunch, FirstLaunchSetsUpAndRunsTheSplash)
{
    EXPECT_EQ(UD::loadInt("AppLaunchCount"), 1);
    EXPECT_TRUE(UD::loadBool("AppLauncFlag"));
    EXPECT_TRUE(UD::loadBool("init")) << "the town's save data are set up once";
    EXPECT_EQ(UD::loadInt("wood"), 100);

    // The game's ids 1 to 3, then the town's 1 to 4, through the one host method.
    std::vector<std::string> cancels { "cancelLocalNotification|1", "cancelLocalNotification|2",
                                       "cancelLocalNotification|3" };
    cancels.insert(cancels.end(), kTownCancels.begin(), kTownCancels.end());
    EXPECT_EQ(hosttest::receivedCalls(), cancels);

    auto* director = engine::Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string> { "ui", writablePath() + "resource/ui" }));
    const auto& attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);

    ASSERT_NE(find("Splash[0]"), nullptr) << dumpTree();
    EXPECT_NE(find("Splash[0]/splash"), nullptr) << "the package's splash picture";
    // The splash scene has no name while the next one is called ResManage, so the name tells the
    // two apart.
    EXPECT_TRUE(getRunningScene()->getName().empty());
    advance(0.9);
    EXPECT_NE(tryFind("Splash[0]"), nullptr) << "the splash shows for a second";
    // 1.6 s in all, which leaves some frames beyond the splash's second for the change of scene.
    advance(0.7);
    EXPECT_EQ(getRunningScene()->getName(), "ResManage");
    screenshot(writablePath() + "resmanage.png");
}

class AppDelegateTenthLaunch : public AppDelegateLaunch {
protected:
    // The defaults are read again before anything is written, so the values set below are not
    // replaced by stored ones. Each differs from what the launch should leave or would set up
    // afresh: 9 becomes 10, false becomes true, and a wood count of 7 would turn into 100 if the
    // town were set up again.
    void seed(const std::string&) override
    {
        engine::UserDefault::getInstance()->reload();
        UD::saveInt("AppLaunchCount", 9);
        UD::saveBool("AppLauncFlag", false);
        UD::saveBool("init", true);
        UD::saveInt("wood", 7);
    }
};

TEST_F(AppDelegateTenthLaunch, CountsTheLaunchAndKeepsTheTown)
{
    EXPECT_EQ(UD::loadInt("AppLaunchCount"), 10);
    EXPECT_TRUE(UD::loadBool("AppLauncFlag"));
    EXPECT_EQ(UD::loadInt("wood"), 7) << "a town set up before is left alone";
}

class AppDelegateLifecycle : public AppDelegateLaunch {
protected:
    // The table has a line of names and a line of types before its data rows. It is written before
    // the launch so that it is there when the application goes to the background.
    void seed(const std::string& dir) override
    {
        std::filesystem::create_directories(dir + "resource/csv");
        std::ofstream(dir + "resource/csv/local_notification.csv", std::ios::binary)
            << "type,text,seconds\nint,string,int\n1,チケット回復,0\n2,ログイン,86400\n3,冒険,259200\n";
        // No tickets used for a long time: no ticket reminder.
        engine::setClock([] { return static_cast<std::time_t>(1700000000); });
    }
    // The clock is put back only after the application has been taken down, so the fixed time
    // holds for its whole life.
    void TearDown() override
    {
        AppDelegateLaunch::TearDown();
        engine::resetClock();
    }
};

// The splash is used as a clock: it would hand over after a second, so finding it there after
// three seconds in the background shows that no frame ran.
TEST_F(AppDelegateLifecycle, BackgroundSchedulesRemindersAndForegroundOnlyCancels)
{
    advance(0.5);
    std::size_t start = hosttest::receivedCalls().size();
    engine::Application::getInstance()->simulateBackground();
    // The game's rows of types 2 and 3 come first, then the town's four.
    std::vector<std::string> expected { "setLocalNotification|ログイン|86400|2", "setLocalNotification|冒険|259200|3" };
    expected.insert(expected.end(), kTownReminders.begin(), kTownReminders.end());
    EXPECT_EQ(receivedSince(start), expected);
    EXPECT_EQ(hosttest::notifications().size(), 6u) << "the game's ids 2 and 3 are kept beside the town's";

    // The frame loop is stopped: time passes, the splash does not hand over.
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // No frames ran. The same call gives more than zero once the application is back in the
    // foreground.
    EXPECT_EQ(advance(3.0), 0);
    EXPECT_NE(tryFind("Splash[0]"), nullptr);

    // The length is noted again, so the reminders of the background step are not counted among the
    // calls of the foreground step.
    start = hosttest::receivedCalls().size();
    engine::Application::getInstance()->simulateForeground();
    EXPECT_EQ(receivedSince(start), kTownCancels);
    EXPECT_TRUE(hosttest::notifications().empty()) << "the cancels of 1 to 4 also clear the game's reminders";
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_GT(advance(0.2), 0);
}

TEST_F(AppDelegateLifecycle, TheTownHooksRunOnlyWhileTheTownIsOnScreen)
{
    // The counts outlive a test, and the exact comparisons below need them to start empty.
    RecordingTown::backgroundAt.clear();
    RecordingTown::foregroundAt.clear();
    auto* scene = engine::Scene::create();
    scene->addChild(RecordingTown::create());
    engine::Director::getInstance()->replaceScene(scene);
    advance(0.1);
    ASSERT_NE(tryFind("RecordingTown[0]"), nullptr) << dumpTree();

    std::size_t start = hosttest::receivedCalls().size();
    engine::Application::getInstance()->simulateBackground();
    // After the two game reminders, before the four town reminders.
    EXPECT_EQ(RecordingTown::backgroundAt, (std::vector<std::size_t> { start + 2 }));
    EXPECT_EQ(receivedSince(start).size(), 6u);

    start = hosttest::receivedCalls().size();
    engine::Application::getInstance()->simulateForeground();
    // The town hears of the return before the first cancel is sent, so its count equals the length
    // at the start.
    EXPECT_EQ(RecordingTown::foregroundAt, (std::vector<std::size_t> { start }));
    EXPECT_EQ(receivedSince(start), kTownCancels);

    // A scene with only its camera is no town.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    advance(0.1);
    engine::Application::getInstance()->simulateBackground();
    engine::Application::getInstance()->simulateForeground();
    // Still the one entry from the first round, so the second background and foreground did not
    // reach a town that had left the screen.
    EXPECT_EQ(RecordingTown::backgroundAt.size(), 1u);
    EXPECT_EQ(RecordingTown::foregroundAt.size(), 1u);
}

} // namespace
