/*
 * Sets up a window-sized root node with a camera as its first child, and clears a screen without
 * losing that camera.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"

#include <climits>

namespace engine {

Scene::Scene() = default;

Scene* Scene::create()
{
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init()
{
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    mCamera = Camera::create();
    // The lowest possible order puts the camera ahead of the children added later.
    Node::insertChild(mCamera, INT_MIN);
    return true;
}

void Scene::removeAllChildrenWithCleanup(bool cleanup)
{
    // Walks a copy because removeChild changes mChildren during the loop.
    for (Node* child : std::vector<Node*>(mChildren)) {
        if (child != mCamera && child->getParent() == this)
            removeChild(child, cleanup);
    }
}

} // namespace engine
