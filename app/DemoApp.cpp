/*
 * Sets up the director for a 640 x 1136 design at 60 frames a second and starts the splash scene;
 * going to the background stops the animation and coming back restarts it.
 */
#include "DemoApp.h"

#include "DemoSplashLayer.h"

#include "engine/platform/GLViewImpl.h"
#include "engine/scene/Director.h"

bool DemoApp::applicationDidFinishLaunching()
{
    auto* director = engine::Director::getInstance();
    // A view installed earlier is kept.
    if (!director->getOpenGLView())
        director->setOpenGLView(engine::GLViewImpl::create("brightmoor"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    director->runWithScene(DemoSplashLayer::createScene());
    return true;
}

void DemoApp::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
}

void DemoApp::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
}
