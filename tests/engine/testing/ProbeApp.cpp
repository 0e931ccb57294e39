/*
 * Launches a headless application that runs one ProbeLayer scene at 60 frames a second on a 640 x
 * 1136 design area. Entering the background stops the director's frame loop, and returning to the
 * foreground starts it again.
 */
#include "ProbeApp.h"

#include "ProbeLayer.h"

#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

bool ProbeApp::applicationDidFinishLaunching()
{
    auto* director = engine::Director::getInstance();
    // The director is shared, so a view it already has is kept.
    if (!director->getOpenGLView())
        director->setOpenGLView(engine::GLView::createHeadless("probe"));
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    auto* scene = engine::Scene::create();
    scene->addChild(ProbeLayer::create());
    director->runWithScene(scene);
    return true;
}

void ProbeApp::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
}

void ProbeApp::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
}
