/*
 * Sets up what the player tests run on: an application with a headless view and a running scene,
 * plus helpers that put files under the test's resource folder. The text and picture writers both
 * go through resourcePath, which makes the folder first. writeAnimation builds on both, writing
 * the pictures and then the data file that lists them. A failed write is reported as a fatal
 * assertion of the running test.
 */
#include "KitFixture.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/TestPng.h"

#include <gtest/gtest.h>

namespace sskittest {

bool KitApp::applicationDidFinishLaunching()
{
    auto* director = engine::Director::getInstance();
    // A view that is already set is kept, so a headless one is made just when the director has
    // none.
    if (!director->getOpenGLView())
        director->setOpenGLView(engine::GLView::createHeadless("sskit"));
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    auto* scene = engine::Scene::create();
    auto* layer = engine::Layer::create();
    layer->setName("stage");
    scene->addChild(layer);
    director->runWithScene(scene);
    return true;
}

uint64_t KitFixture::totalFrames() const
{
    return engine::Director::getInstance()->getTotalFrames();
}

std::string KitFixture::resourcePath(const std::string& relative) const
{
    const std::string path = writablePath() + "resource/" + relative;
    // The path has at least the slash of "resource/", so the search for the last slash finds one.
    engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.find_last_of('/')));
    return path;
}

void KitFixture::writeResource(const std::string& relative, const std::string& text) const
{
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, resourcePath(relative))) << relative;
}

void KitFixture::writePicture(const std::string& relative, int w, int h) const
{
    ASSERT_TRUE(testpng::writePng(resourcePath(relative), w, h, {0xff, 0x80, 0x00, 0xff})) << relative;
}

void KitFixture::writeAnimation(const std::string& ssbp, const std::string& name, int frames, float fps,
                                const std::vector<std::string>& pictures) const
{
    std::string list;
    for (const auto& picture : pictures) {
        writePicture(picture, 6, 4);
        list += (list.empty() ? "\"" : ", \"") + picture + "\"";
    }
    // The names are pasted in unescaped, so they must not hold quotes or backslashes. Pictures
    // "a.png" and "b.png" give ["a.png", "b.png"].
    writeResource(ssbp, "{\"animations\": {\"" + name + "\": {\"frames\": " + std::to_string(frames)
                            + ", \"fps\": " + std::to_string(fps) + ", \"pictures\": [" + list + "]}}}");
}

} // namespace sskittest
