#pragma once

#include "engine/scene/Scene.h"

namespace engine {

// Replaces the running scene through black: the outgoing scene fades out during the first
// half, the incoming one fades in during the second. Hand it to Director::replaceScene.
// While it runs the running scene is the incoming one; both keep their actions and timers.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    Scene* getInScene() const { return mInScene; }
    // The scene being left; null until the Director starts the fade.
    Scene* getOutScene() const { return mOutScene; }
    float getDuration() const { return mDuration; }
    // 0 at the start, 1 at the end.
    float getProgress() const;
    // Opacity of the colour over the picture: 0 -> 255 over the first half, back to 0 after.
    uint8_t getCoverOpacity() const;
    // Which scene the renderer shows under the cover at this moment.
    Scene* getShownScene() const;
    const Color3B& getFadeColor() const { return mColor; }
    bool isFinished() const;

    // Director side: start with the scene being left, then advance by seconds.
    void start(Scene* outScene);
    void step(float dt);

    std::string getDescription() const override { return "TransitionFade"; }

protected:
    TransitionFade() = default;
    Scene* mInScene = nullptr;  // retained
    Scene* mOutScene = nullptr; // retained
    float mDuration = 0;
    double mElapsed = 0;
    Color3B mColor = Color3B::BLACK;
};

} // namespace engine
