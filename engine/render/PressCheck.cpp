/*
 * Decides whether a press aimed at a node's centre would reach it. Checks on the node, its parent
 * chain and the screen bounds come first; a node that passes them is handed to the renderer, which
 * probes the scene at that same point. The first check that fails ends the call and supplies the
 * reason.
 */
#include "engine/render/PressCheck.h"

#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"

#include <cstdio>

namespace engine::render {
namespace {

std::string point(const Vec2& at)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(at.x), static_cast<double>(at.y));
    return text;
}

// Returns false so that a check can refuse in one statement; `why` may be null, and a successful
// check leaves it untouched.
bool refuse(std::string* why, const std::string& reason)
{
    if (why)
        *why = reason;
    return false;
}

} // namespace

Vec2 PressCheck::getCentre(const Node* node)
{
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

bool PressCheck::isPressable(const Node* node, std::string* why)
{
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!node)
        return refuse(why, "no node");
    if (director->isInTransition())
        return refuse(why, "a scene fade is running");
    const Node* root = node;
    while (root->getParent())
        root = root->getParent();
    // A detached node ends at its own topmost ancestor and is refused here, as is any node when
    // `scene` is null.
    if (root != scene)
        return refuse(why, "not in the running scene");
    for (const Node* up = node; up; up = up->getParent()) {
        if (!up->isVisible())
            return refuse(why, up == node ? "hidden" : "hidden: " + NodePath::pathOf(scene, up) + " is not visible");
    }

    Vec2 centre = getCentre(node);
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();
    // The far edges are exclusive: with origin 0 and width 480, x = 0 is on screen and x = 480 is
    // off.
    if (centre.x < origin.x || centre.y < origin.y || centre.x >= origin.x + visible.width
        || centre.y >= origin.y + visible.height)
        return refuse(why, "centre " + point(centre) + " is off screen");

    SoftwareRenderer::Probe probe = SoftwareRenderer::getInstance().probeRunningScene(node, centre);
    if (probe.faded)
        return refuse(why, "a scene fade is running");
    if (probe.clipper)
        return refuse(why, "cut off at " + point(centre) + " by " + NodePath::pathOf(scene, probe.clipper));
    if (probe.cover)
        return refuse(why, "covered at " + point(centre) + " by " + NodePath::pathOf(scene, probe.cover));
    if (!probe.drawn)
        return refuse(why, "not drawn");
    return true;
}

} // namespace engine::render
