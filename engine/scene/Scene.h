#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Camera;

// The root of a screen. Made with its camera as child 0, so a screen's root layer is child 1.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    Camera* getDefaultCamera() const { return mCamera; }
    // Keeps the camera: only the screen's own children go.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::string getDescription() const override { return "Scene"; }

protected:
    Scene();
    Camera* mCamera = nullptr; // owned as a child
};

} // namespace engine
