#pragma once

#include "engine/base/Types.h"
#include "engine/platform/GLView.h"

#include <functional>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TextureCache;
class TransitionFade;

// Runs the scenes and the frame. A scene switch asked for during a frame takes effect at the
// start of the next one, so the outgoing scene (and the callback that asked) live until then.
class Director {
public:
    static Director* getInstance();

    // The first scene enters at once; with a scene already running this is replaceScene.
    void runWithScene(Scene* scene);
    // A TransitionFade fades to its scene; any other scene replaces the running one plainly.
    void replaceScene(Scene* scene);
    // During a fade: the incoming scene.
    Scene* getRunningScene() const { return mRunningScene; }
    bool isInTransition() const { return mTransition != nullptr; }
    // The running fade, for the renderer; null otherwise.
    TransitionFade* getTransition() const { return mTransition; }
    // Called whenever a new scene becomes the running one (for a fade: the incoming scene).
    void setSceneChangedCallback(std::function<void(Scene*)> callback) { mSceneChanged = std::move(callback); }

    // One frame of dt seconds: scene switch, touches, game-thread queue, timers, actions,
    // render hook, autorelease pool.
    void mainLoop(float dt);
    // Draws the running scene; set by the renderer.
    void setRenderCallback(std::function<void()> callback) { mRender = std::move(callback); }
    const std::function<void()>& getRenderCallback() const { return mRender; }

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return mView; }
    // Design resolution through the view (kept for the view set later when none is yet).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Seconds per frame the frame source should aim at.
    void setAnimationInterval(double interval) { mAnimationInterval = interval; }
    double getAnimationInterval() const { return mAnimationInterval; }
    void setDisplayStats(bool display) { mDisplayStats = display; }
    bool isDisplayStats() const { return mDisplayStats; }
    // Scales the time every timer and action sees.
    void setTimeScale(float scale);
    float getTimeScale() const;
    // A stopped frame loop passes no frames.
    void stopAnimation() { mAnimating = false; }
    void startAnimation() { mAnimating = true; }
    bool isAnimating() const { return mAnimating; }
    // Asks the frame loop to finish; the running scene exits at the next frame.
    void end() { mEndRequested = true; }
    bool isEndRequested() const { return mEndRequested; }
    // Exits and releases the scenes, stops every action and timer (the end of a run).
    void purge();
    uint64_t getTotalFrames() const { return mTotalFrames; }

    Scheduler* getScheduler() const { return mScheduler; }
    ActionManager* getActionManager() const { return mActionManager; }
    EventDispatcher* getEventDispatcher() const { return mEventDispatcher; }
    TextureCache* getTextureCache() const;

private:
    Director();
    void setNextScene();
    void finishTransition();
    void becomeRunning(Scene* scene);

    Scheduler* mScheduler;
    ActionManager* mActionManager;
    EventDispatcher* mEventDispatcher;
    GLView* mView = nullptr;            // retained
    Scene* mRunningScene = nullptr;     // retained
    Scene* mNextScene = nullptr;        // retained until the switch
    TransitionFade* mTransition = nullptr; // retained while it runs
    std::function<void(Scene*)> mSceneChanged;
    std::function<void()> mRender;
    Size mDesignSize;
    ResolutionPolicy mPolicy = ResolutionPolicy::SHOW_ALL;
    double mAnimationInterval = 1.0 / 60;
    bool mDisplayStats = false;
    bool mAnimating = true;
    bool mEndRequested = false;
    uint64_t mTotalFrames = 0;
};

} // namespace engine
