/*
 * Drives the program from launch to shutdown: the launch hooks run once, then frames pass from a
 * replaceable frame source to the Director until either one ends the loop. run does all of this,
 * while launch, stepFrame and runFrames let a host take the steps itself.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/platform/HeadlessFrameSource.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

Application* gInstance = nullptr;

} // namespace

Application::Application() : mFrameSource(std::make_unique<HeadlessFrameSource>())
{
    if (gInstance)
        log("Application: a second application object replaces the first");
    gInstance = this;
}

Application::~Application()
{
    // An older object destroyed after being replaced must not unregister the newer one.
    if (gInstance == this)
        gInstance = nullptr;
}

Application* Application::getInstance()
{
    return gInstance;
}

void Application::setAnimationInterval(double interval)
{
    Director::getInstance()->setAnimationInterval(interval);
}

bool Application::launch()
{
    if (mLaunched)
        return mLaunchResult;
    // Set before the hooks, so a nested launch call from one of them returns false at once instead
    // of launching again.
    mLaunched = true;
    initGLContextAttrs();
    mLaunchResult = applicationDidFinishLaunching();
    if (!mLaunchResult)
        log("Application: launching failed");
    return mLaunchResult;
}

int Application::run()
{
    if (!launch())
        return 1;
    auto* director = Director::getInstance();
    while (!director->isEndRequested()) {
        if (!stepFrame())
            break;
    }
    director->purge();
    return 0;
}

bool Application::stepFrame()
{
    auto* director = Director::getInstance();
    float dt = 0;
    // Read once, before the source is asked, so the source and the check below act on the same
    // answer.
    bool animating = director->isAnimating();
    if (!mFrameSource->nextFrame(animating, dt))
        return false;
    // A stopped frame loop passes no frame at all.
    if (animating)
        director->mainLoop(dt);
    return true;
}

int Application::runFrames(int count)
{
    int run = 0;
    while (run < count && stepFrame())
        ++run;
    return run;
}

void Application::setFrameSource(std::unique_ptr<FrameSource> source)
{
    // Null falls back to the headless source, which lets stepFrame use mFrameSource without a
    // check.
    mFrameSource = source ? std::move(source) : std::make_unique<HeadlessFrameSource>();
}

void Application::simulateBackground()
{
    applicationDidEnterBackground();
}

void Application::simulateForeground()
{
    applicationWillEnterForeground();
}

} // namespace engine
