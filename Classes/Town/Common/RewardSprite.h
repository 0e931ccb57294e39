#pragma once

#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace kesh {

// What the three spinning reward icons share: the first frame, and a cached animation of
// frames that every new icon rebuilds and runs for ever once it is on the stage.
class RewardSprite : public engine::Sprite {
public:
    void onEnter() override;

protected:
    RewardSprite() = default;
    // The last step of a create: initialised and handed to the autorelease pool, or null.
    template <class T> static T* made(T* sprite)
    {
        if (!sprite->init()) {
            delete sprite;
            return nullptr;
        }
        sprite->autorelease();
        return sprite;
    }
    bool initWithFrames(const std::string& animationName, const std::vector<std::string>& frames, float delay);

    std::string mAnimationName;
};

} // namespace kesh

extern const char* const COIN_ANIMATION_NAME;
extern const char* const WOOD_ANIMATION_NAME;
extern const char* const DIAMOND_ANIMATION_NAME;
