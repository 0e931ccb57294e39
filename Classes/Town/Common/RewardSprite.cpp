/*
 * Turns a list of frame names into a still first picture and a named, cached animation, which
 * onEnter looks up by that name and repeats.
 */
#include "Town/Common/RewardSprite.h"

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/Animate.h"

const char* const COIN_ANIMATION_NAME = "coin_rotate";
const char* const WOOD_ANIMATION_NAME = "wood_rotate";
const char* const DIAMOND_ANIMATION_NAME = "diamond_rotate";

namespace kesh {

bool RewardSprite::initWithFrames(const std::string& animationName, const std::vector<std::string>& frames, float delay)
{
    if (!Sprite::init())
        return false;
    auto* cache = engine::SpriteFrameCache::getInstance();
    // frames must hold at least one name, since front() of an empty vector is undefined.
    if (auto* first = cache->getSpriteFrameByName(frames.front()))
        setSpriteFrame(first);
    std::vector<engine::SpriteFrame*> list;
    for (const auto& name : frames) {
        // A frame the cache lacks is left out, which shortens the loop by one delay.
        if (auto* frame = cache->getSpriteFrameByName(name))
            list.push_back(frame);
    }
    mAnimationName = animationName;
    engine::AnimationCache::getInstance()->addAnimation(engine::Animation::create(list, delay, 1), animationName);
    return true;
}

void RewardSprite::onEnter()
{
    Sprite::onEnter();
    // Without a cached animation the sprite stays on its still picture.
    if (auto* animation = engine::AnimationCache::getInstance()->getAnimation(mAnimationName))
        runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

} // namespace kesh
