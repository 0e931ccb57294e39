#pragma once

#include <memory>

namespace engine {

class FrameSource;

// The program's application object. The game derives from it; the engine calls its hooks.
// Only one exists per process: the constructor registers it as the instance.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Launch hook, once: creates the view, configures the Director, runs the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(double interval);
    // Surface-format hook, before the view is made (GLView::setGLContextAttrs).
    virtual void initGLContextAttrs() {}

    static Application* getInstance();

    // Surface-format hook, then the launch hook; false when launching failed. Runs once.
    bool launch();
    bool isLaunched() const { return mLaunched; }
    // Launches, then runs frames until Director::end() or the frame source stops; 0 on a
    // normal end, 1 when launching failed.
    int run();
    // One frame from the frame source (none passes while the Director's loop is stopped);
    // false when the source says stop.
    bool stepFrame();
    // Up to `count` frames; the number run.
    int runFrames(int count);
    // Headless by default (HeadlessFrameSource).
    void setFrameSource(std::unique_ptr<FrameSource> source);
    FrameSource* getFrameSource() const { return mFrameSource.get(); }
    // The background and foreground hooks, as the host would call them.
    void simulateBackground();
    void simulateForeground();

private:
    std::unique_ptr<FrameSource> mFrameSource;
    bool mLaunched = false;
    bool mLaunchResult = false;
};

} // namespace engine
