#include "engine/scene/Camera.h"

namespace engine {

Camera::Camera()
{
    // Arrival 0 comes before every other node's, so even an equal z sorts behind the camera.
    mOrderOfArrival = 0;
}

Camera* Camera::create()
{
    auto* camera = new Camera();
    camera->init();
    camera->autorelease();
    return camera;
}

void Camera::setLocalZOrder(int) {}

} // namespace engine
