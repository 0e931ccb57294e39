/*
 * Keeps the clock of a fade between two scenes and derives from it the cover's opacity and the
 * scene to show. create() retains the incoming scene, start() takes the outgoing one and resets
 * the clock, and step() moves it on.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene)
{
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    if (!scene)
        return nullptr;
    auto* fade = new TransitionFade();
    if (!fade->init()) {
        delete fade;
        return nullptr;
    }
    fade->mDuration = std::max(0.f, duration);
    fade->mColor = color;
    fade->mInScene = scene;
    scene->retain();
    fade->autorelease();
    return fade;
}

TransitionFade::~TransitionFade()
{
    if (mInScene)
        mInScene->release();
    if (mOutScene)
        mOutScene->release();
}

void TransitionFade::start(Scene* outScene)
{
    assignRetained(mOutScene, outScene);
    mElapsed = 0;
}

void TransitionFade::step(float dt)
{
    mElapsed += dt;
}

bool TransitionFade::isFinished() const
{
    // The slack lets summed frame times that fall just short of the duration count as the end.
    return mElapsed >= mDuration - 1e-6;
}

float TransitionFade::getProgress() const
{
    if (mDuration <= 0)
        return 1;
    return static_cast<float>(std::clamp(mElapsed / mDuration, 0.0, 1.0));
}

uint8_t TransitionFade::getCoverOpacity() const
{
    float progress = getProgress();
    float cover = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
    // Progress 0.25 and 0.75 both give 128; 0.5 gives 255, the moment getShownScene() switches, so
    // the cut is hidden.
    return static_cast<uint8_t>(std::clamp(cover, 0.f, 1.f) * 255.f + 0.5f);
}

Scene* TransitionFade::getShownScene() const
{
    return getProgress() < 0.5f ? mOutScene : mInScene;
}

} // namespace engine
