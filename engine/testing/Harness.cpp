/*
 * Runs an application frame by frame without real time and lets a test press, type, look up nodes
 * and take pictures. start() must come first, since a frame runs only while there is an
 * application. Gestures queue touches and then run frames through frames(), so they use up
 * simulated time too. mElapsed counts the frames passed and mRequested the time asked for;
 * advance() closes the gap between them. Lookups start at the running scene, and those that report
 * failures add a dump of the tree.
 */
#include "engine/testing/Harness.h"

#include "engine/base/TaskQueue.h"
#include "engine/ui/EditBox.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeadlessFrameSource.h"
#include "engine/render/PressCheck.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "engine/testing/SceneDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine::testing {
namespace {

bool gStartedInProcess = false;
// The software renderer's picture unless a test installs its own.
Harness::ScreenshotHook gScreenshotHook = engine::render::saveScreenshot;

// Times are compared with this slack so that a sum of frame lengths reaches its target.
constexpr double EPSILON = 1e-6;

// Falls back to 1/60 for an interval of zero or less, which would keep advance() looping for ever
// and break the division in drag() and pinch().
double frameInterval()
{
    double interval = Director::getInstance()->getAnimationInterval();
    return interval > 0 ? interval : 1.0 / 60;
}

} // namespace

Harness::Harness() = default;

Harness::~Harness()
{
    stop();
}

bool Harness::hasStartedInProcess()
{
    return gStartedInProcess;
}

bool Harness::start(std::unique_ptr<Application> app, const std::string& writableDir)
{
    if (gStartedInProcess || !app) {
        log("Harness: one application start per process");
        return false;
    }
    // Set before the launch, so a failed launch also uses up the one start of this process.
    gStartedInProcess = true;
    // The directory, the waiting and the frame source are in place before launch(), because the
    // first scene already runs inside it.
    FileUtils::getInstance()->setWritablePath(writableDir);
    BackgroundTasks::getInstance().setWaiting(true);
    mApplication = std::move(app);
    mApplication->setFrameSource(std::make_unique<HeadlessFrameSource>());
    if (!mApplication->launch()) {
        log("Harness: the application failed to launch");
        return false;
    }
    return true;
}

void Harness::stop()
{
    // A second call does nothing, so the destructor can follow an explicit stop().
    if (!mApplication)
        return;
    Director::getInstance()->purge();
    // Callbacks still queued run after the scenes are released but while the application exists.
    GameThreadQueue::getInstance().drain();
    mApplication.reset();
}

void Harness::setWaitForBackgroundTasks(bool wait)
{
    BackgroundTasks::getInstance().setWaiting(wait);
}

bool Harness::step()
{
    if (!mApplication || !Director::getInstance()->isAnimating())
        return false;
    uint64_t before = Director::getInstance()->getTotalFrames();
    mApplication->stepFrame();
    // Stepping the application need not complete a Director frame, so the frame counter decides
    // the answer.
    return Director::getInstance()->getTotalFrames() != before;
}

int Harness::frames(int n)
{
    int run = 0;
    for (int i = 0; i < n; ++i) {
        mElapsed += frameInterval();
        if (step())
            ++run;
    }
    // Keeps advance() in step with frames run directly. After frames(60) at 1/60, mElapsed is 1;
    // with mRequested left at 0, a following advance(1) would run nothing.
    mRequested = std::max(mRequested, mElapsed);
    return run;
}

int Harness::advance(double seconds)
{
    // A step shorter than a frame still counts towards the next one.
    mRequested += std::max(0.0, seconds);
    int run = 0;
    // With 1/60 frames, advance(0.01) runs none as 0.0167 is beyond 0.01; a second call raises the
    // request to 0.02 and runs one. The remainder stays in mRequested.
    while (mElapsed + frameInterval() <= mRequested + EPSILON) {
        mElapsed += frameInterval();
        if (step())
            ++run;
    }
    return run;
}

void Harness::touch(Touch::Phase phase, const Vec2& location)
{
    // One finger: every gesture uses the same id.
    EventDispatcher::queueTouch(phase, 0, location);
}

void Harness::tapAt(float x, float y)
{
    touch(Touch::Phase::BEGAN, Vec2(x, y));
    // The frame in between delivers the began on its own, before the ended is queued.
    frames(1);
    touch(Touch::Phase::ENDED, Vec2(x, y));
    frames(1);
}

Node* Harness::findPressable(const std::string& path) const
{
    // find() has already recorded the failure for a missing node, so none is added here.
    Node* node = find(path);
    if (!node)
        return nullptr;
    std::string why;
    if (!render::PressCheck::isPressable(node, &why)) {
        ADD_FAILURE() << "cannot press " << path << ": " << why << "\nscene:\n" << dumpTree();
        return nullptr;
    }
    return node;
}

bool Harness::isPressable(const std::string& path, std::string* why) const
{
    Node* node = tryFind(path);
    if (!node) {
        if (why)
            *why = "no node";
        return false;
    }
    return render::PressCheck::isPressable(node, why);
}

// Accepts the null of a failed lookup, so callers can chain. True means the touches were sent, not
// that anything reacted.
bool Harness::tapCentre(const Node* node)
{
    if (!node)
        return false;
    Vec2 centre = render::PressCheck::getCentre(node);
    tapAt(centre.x, centre.y);
    return true;
}

bool Harness::typeInto(const std::string& path, const std::string& text)
{
    auto* box = dynamic_cast<ui::EditBox*>(find(path));
    // A node of another class answers false without a failure of its own. The last check makes
    // sure the tap gave the editing to this box and not to another.
    if (!box || !tap(path) || ui::EditBox::getEditing() != box)
        return false;
    // Typing may make the game remove the box from the scene; this reference keeps it alive until
    // return is pressed.
    RefPtr<ui::EditBox> keep(box);
    box->insertText(text);
    frames(1);
    box->pressReturn();
    frames(1);
    return true;
}

bool Harness::tap(const std::string& path)
{
    return tapCentre(findPressable(path));
}

bool Harness::tapCovered(const std::string& path)
{
    return tapCentre(find(path));
}

bool Harness::drag(const std::string& fromPath, const std::string& toPath, double seconds)
{
    Node* from = findPressable(fromPath);
    // Both ends are checked before the first touch, so a bad target sends nothing. When the start
    // fails, the target is not looked up and only one failure is recorded.
    Node* to = from ? findPressable(toPath) : nullptr;
    if (!to)
        return false;
    Vec2 start = render::PressCheck::getCentre(from);
    Vec2 end = render::PressCheck::getCentre(to);
    drag(start.x, start.y, end.x, end.y, seconds);
    return true;
}

void Harness::drag(float x1, float y1, float x2, float y2, double seconds)
{
    // At 1/60, 0.5 seconds gives 30 moves, and 32 frames with the began and the ended. EPSILON
    // stops a quotient a hair above 30 from becoming 31; zero seconds still makes one move.
    const int moves = std::max(1, static_cast<int>(std::ceil(seconds / frameInterval() - EPSILON)));
    touch(Touch::Phase::BEGAN, Vec2(x1, y1));
    frames(1);
    for (int i = 1; i <= moves; ++i) {
        float t = static_cast<float>(i) / moves;
        touch(Touch::Phase::MOVED, Vec2(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t));
        frames(1);
    }
    touch(Touch::Phase::ENDED, Vec2(x2, y2));
    frames(1);
}

void Harness::pinch(float x, float y, float fromDistance, float toDistance, double seconds)
{
    const int moves = std::max(1, static_cast<int>(std::ceil(seconds / frameInterval() - EPSILON)));
    // Each finger has its own id and sits half the spread from x: at x = 300 a pinch from 100 to
    // 200 begins at 250 and 350 and ends at 200 and 400.
    auto place = [&](Touch::Phase phase, float spread) {
        EventDispatcher::queueTouch(phase, 0, Vec2(x - spread / 2, y));
        EventDispatcher::queueTouch(phase, 1, Vec2(x + spread / 2, y));
    };
    place(Touch::Phase::BEGAN, fromDistance);
    frames(1);
    for (int i = 1; i <= moves; ++i) {
        place(Touch::Phase::MOVED, fromDistance + (toDistance - fromDistance) * static_cast<float>(i) / moves);
        frames(1);
    }
    place(Touch::Phase::ENDED, toDistance);
    frames(1);
}

Scene* Harness::getRunningScene() const
{
    return Director::getInstance()->getRunningScene();
}

Node* Harness::tryFind(const std::string& path) const
{
    return NodePath::find(getRunningScene(), path);
}

Node* Harness::find(const std::string& path) const
{
    std::string error;
    Node* node = NodePath::find(getRunningScene(), path, &error);
    if (!node)
        ADD_FAILURE() << "no node at " << error << "\nscene:\n" << dumpTree();
    return node;
}

std::vector<Node*> Harness::findAll(const std::string& className) const
{
    return NodePath::findAll(getRunningScene(), className);
}

std::string Harness::labelText(const std::string& path) const
{
    Node* node = find(path);
    if (!node)
        return "";
    auto* label = dynamic_cast<Label*>(node);
    if (!label) {
        ADD_FAILURE() << path << " is a " << demangledClassName(node) << ", not a Label";
        return "";
    }
    return label->getString();
}

std::string Harness::dumpTree() const
{
    return SceneDump::dump(getRunningScene());
}

bool Harness::screenshot(const std::string& path)
{
    if (!gScreenshotHook) {
        log("Harness: no renderer installed; screenshot %s not written", path.c_str());
        return false;
    }
    return gScreenshotHook(path);
}

void Harness::setScreenshotHook(ScreenshotHook hook)
{
    // An empty hook makes screenshot() log and answer false. The hook is shared by the whole
    // process and stays until it is replaced.
    gScreenshotHook = std::move(hook);
}

} // namespace engine::testing
