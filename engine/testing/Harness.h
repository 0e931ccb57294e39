#pragma once

#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
class Node;
class Scene;
} // namespace engine

namespace engine::testing {

// Drives an application headless in simulated time: frames of the Director's animation
// interval back to back, each after the engine's background tasks have finished (unless
// waiting is switched off). Touches go through the real dispatcher's queue.
// One application start per process.
class Harness {
public:
    using ScreenshotHook = std::function<bool(const std::string& path)>;

    Harness();
    virtual ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Sets the writable directory and launches `app` (its launch hook runs the first scene).
    // False when launching failed or an application already started in this process.
    bool start(std::unique_ptr<Application> app, const std::string& writableDir);
    // Ends the run: the Director exits and releases its scenes, the application goes.
    void stop();
    bool isStarted() const { return mApplication != nullptr; }
    static bool hasStartedInProcess();

    // Runs frames until `seconds` more of simulated time have passed; the number of frames run.
    // Time is kept in double across calls, so 100 x advance(0.01) runs 60 frames.
    // While the Director's frame loop is stopped, time passes but no frame does.
    int advance(double seconds);
    // Exactly n frames (none while the frame loop is stopped); the number run.
    int frames(int n);
    // Simulated seconds covered by frames since start (stopped frames included).
    double getElapsed() const { return mElapsed; }
    // Before each frame: wait for background tasks (on by default).
    void setWaitForBackgroundTasks(bool wait);

    // Touches: a tap is a began in one frame and an ended in the next.
    // tap() aims at the centre of the node found by path (see NodePath) and goes only where a
    // player could press (render::PressCheck): otherwise it touches nothing, fails the test
    // with what is in the way, and answers false, as it does when no node matches.
    bool tap(const std::string& path);
    // A tap at the node's centre that a player could not make: hidden, covered or off screen.
    // For tests whose point is what such a touch does.
    bool tapCovered(const std::string& path);
    void tapAt(float x, float y);
    // Taps the edit box at path, types text into it as the keyboard would and presses its
    // return key; false when there is no box or the tap did not start its editing.
    bool typeInto(const std::string& path, const std::string& text);
    // Began at (x1, y1), then one move per frame along the line for `seconds`, the last at
    // (x2, y2), then the ended in the frame after.
    void drag(float x1, float y1, float x2, float y2, double seconds);
    // Two fingers on a level line about (x, y), `fromDistance` apart, spread (or closed) to
    // `toDistance` with one move each per frame for `seconds`, then both lifted.
    void pinch(float x, float y, float fromDistance, float toDistance, double seconds);
    // From the centre of one node to the centre of another, both checked as tap() checks.
    bool drag(const std::string& fromPath, const std::string& toPath, double seconds);
    // Whether tap(path) would touch; why not in `why`. No test failure.
    bool isPressable(const std::string& path, std::string* why = nullptr) const;

    // Lookups below the running scene. Null (and a test failure for find) when nothing matches.
    Scene* getRunningScene() const;
    Node* find(const std::string& path) const;
    // Null without a failure.
    Node* tryFind(const std::string& path) const;
    std::vector<Node*> findAll(const std::string& className) const;
    // The text of the Label at path; "" (and a test failure) when it is none.
    std::string labelText(const std::string& path) const;
    // The running scene as text (see SceneDump).
    std::string dumpTree() const;

    // Log lines since start (tag prefixes included).
    std::vector<std::string> logLines() const { return mLog.lines(); }
    bool logContains(const std::string& fragment) const { return mLog.contains(fragment); }
    void clearLog() { mLog.clear(); }

    // Writes a picture of the running scene; the renderer installs the hook. Without one the
    // call logs a line and answers false.
    bool screenshot(const std::string& path);
    static void setScreenshotHook(ScreenshotHook hook);

private:
    bool step();
    // The node at path when a player could press it; null and a test failure otherwise.
    Node* findPressable(const std::string& path) const;
    // False for null.
    bool tapCentre(const Node* node);
    void touch(Touch::Phase phase, const Vec2& location);

    std::unique_ptr<Application> mApplication;
    LogCapture mLog;
    double mElapsed = 0;   // whole frames passed
    double mRequested = 0; // time asked for through advance(), may lie between frames
};

} // namespace engine::testing
