#pragma once

#include "engine/base/Types.h"
#include "engine/time/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;
class Texture2D;

// Plays an Animation's frames on a Sprite: one frame per delay, for the animation's loops.
// The last frame stays at the end unless the animation restores the sprite's original picture.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return mAnimation; }

private:
    Animate() = default;
    void restoreOriginal();

    Animation* mAnimation = nullptr; // retained
    long long mShown = -1;           // loop x frames + frame last shown
    SpriteFrame* mOriginalFrame = nullptr; // retained while running
    Texture2D* mOriginalTexture = nullptr; // retained while running
    Rect mOriginalRect;
};

} // namespace engine
