/*
 * Runs the frame loop and moves the program from one scene to the next. A scene asked for through
 * replaceScene waits in mNextScene, and setNextScene makes it the running one at the start of the
 * following mainLoop; the first scene of a run enters straight away. With a TransitionFade the
 * incoming scene runs at once, while the outgoing one stays entered until finishTransition.
 * mRunningScene, mNextScene, mTransition and mView each own a reference to what they point at.
 */
#include "engine/scene/Director.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/TaskQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"

namespace engine {

Director* Director::getInstance()
{
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : mScheduler(new Scheduler()), mActionManager(new ActionManager()), mEventDispatcher(new EventDispatcher())
{
}

TextureCache* Director::getTextureCache() const
{
    return TextureCache::getInstance();
}

void Director::runWithScene(Scene* scene)
{
    if (!scene)
        return;
    // A pending scene counts too, so this method and replaceScene cannot keep passing the call
    // back and forth.
    if (mRunningScene || mNextScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    becomeRunning(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    if (!mRunningScene && !mNextScene) {
        runWithScene(scene);
        return;
    }
    // The last request of a frame wins.
    scene->retain();
    // The new scene is retained first, so asking twice for the same scene cannot free it here.
    if (mNextScene)
        mNextScene->release();
    mNextScene = scene;
}

void Director::becomeRunning(Scene* scene)
{
    // Swaps the pointer only: callers settle the references and call the enter hooks afterwards.
    mRunningScene = scene;
    if (mSceneChanged)
        mSceneChanged(scene);
}

void Director::setNextScene()
{
    if (!mNextScene)
        return;
    // A fade still running is completed first.
    if (mTransition)
        finishTransition();

    // Cleared before the hooks below run, so a replaceScene from onExit or onEnter stays queued
    // for the next frame.
    Scene* next = mNextScene;
    mNextScene = nullptr;
    Scene* previous = mRunningScene;

    if (auto* fade = dynamic_cast<TransitionFade*>(next)) {
        Scene* incoming = fade->getInScene();
        mTransition = fade; // keeps the reference handed over by replaceScene
        fade->start(previous);
        if (previous) {
            previous->onExitTransitionDidStart();
            previous->release(); // the fade holds the outgoing scene now
        }
        // The fade is released when it ends, so mRunningScene needs its own reference. The
        // incoming scene's onEnterTransitionDidFinish waits for finishTransition.
        incoming->retain();
        becomeRunning(incoming);
        incoming->onEnter();
        return;
    }

    if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        previous->cleanup();
        previous->release();
    }
    // The reference taken in replaceScene passes to mRunningScene, hence no second retain.
    becomeRunning(next);
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::finishTransition()
{
    TransitionFade* fade = mTransition;
    // Cleared first, so the hooks below already see isInTransition() as false.
    mTransition = nullptr;
    if (Scene* out = fade->getOutScene()) {
        if (out->isRunning())
            out->onExit();
        out->cleanup();
    }
    Scene* incoming = fade->getInScene();
    if (incoming == mRunningScene && incoming->isRunning())
        incoming->onEnterTransitionDidFinish();
    fade->release();
}

void Director::mainLoop(float dt)
{
    // The flag stays set, so later calls end here as well and run no further frame.
    if (mEndRequested) {
        purge();
        return;
    }
    ++mTotalFrames;
    setNextScene();

    if (mTransition)
        mEventDispatcher->discardQueuedTouches();
    else
        mEventDispatcher->dispatchQueuedTouches(mRunningScene);

    GameThreadQueue::getInstance().drain();

    // Read before the timers run: a timer that changes the scale affects actions and the fade from
    // the next frame. With dt 0.02 and scale 0.5 they advance 0.01, while the scheduler gets the
    // plain dt.
    float scaled = dt * mScheduler->getTimeScale();
    mScheduler->update(dt);
    mActionManager->update(scaled);

    if (mTransition) {
        mTransition->step(scaled);
        if (mTransition->isFinished())
            finishTransition();
    }

    if (mRender)
        mRender();

    // Last, so objects autoreleased during the frame survive until rendering is done.
    AutoreleasePool::getInstance().clear();
}

void Director::purge()
{
    if (mTransition)
        finishTransition();
    if (mNextScene) {
        mNextScene->release();
        mNextScene = nullptr;
    }
    if (Scene* running = mRunningScene) {
        mRunningScene = nullptr;
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        running->release();
    }
    // After the exit hooks, so actions and timers they started are stopped too.
    mActionManager->removeAllActions();
    mScheduler->unscheduleAll();
    AutoreleasePool::getInstance().clear();
}

void Director::setOpenGLView(GLView* view)
{
    if (view == mView)
        return;
    if (view) {
        view->retain();
        if (mDesignSize.width > 0 && mDesignSize.height > 0)
            view->setDesignResolutionSize(mDesignSize.width, mDesignSize.height, mPolicy);
    }
    if (mView)
        mView->release();
    mView = view;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    // Kept even when a view exists, so a view set later gets the same resolution.
    mDesignSize = Size(width, height);
    mPolicy = policy;
    if (mView)
        mView->setDesignResolutionSize(width, height, policy);
}

Size Director::getWinSize() const
{
    if (mView)
        return mView->getDesignResolutionSize();
    return mDesignSize;
}

Size Director::getVisibleSize() const
{
    if (mView)
        return mView->getVisibleSize();
    return mDesignSize;
}

Vec2 Director::getVisibleOrigin() const
{
    if (mView)
        return mView->getVisibleOrigin();
    return Vec2::ZERO;
}

void Director::setTimeScale(float scale)
{
    mScheduler->setTimeScale(scale);
}

float Director::getTimeScale() const
{
    return mScheduler->getTimeScale();
}

} // namespace engine
