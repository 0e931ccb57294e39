#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A scene's camera: always the scene's child 0, draws nothing and takes no touch.
class Camera : public Node {
public:
    static Camera* create();
    // Pinned to the front of its siblings; z changes are ignored.
    void setLocalZOrder(int localZOrder) override;
    std::string getDescription() const override { return "Camera"; }

protected:
    Camera();
};

} // namespace engine
