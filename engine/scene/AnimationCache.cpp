/*
 * Keeps one retain for each stored name, given back when the entry is replaced or removed.
 */
#include "engine/scene/AnimationCache.h"

#include "engine/scene/Animation.h"

namespace engine {

AnimationCache* AnimationCache::getInstance()
{
    // Made on first use and never deleted.
    static AnimationCache* instance = new AnimationCache();
    return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (!animation)
        return;
    animation->retain();
    // The new animation is retained before the old one is released, so adding the same object
    // again under its name cannot destroy it.
    auto [it, inserted] = mAnimations.try_emplace(name, animation);
    if (!inserted) {
        it->second->release();
        it->second = animation;
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    auto it = mAnimations.find(name);
    // The caller gets no retain of its own.
    return it == mAnimations.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name)
{
    if (auto it = mAnimations.find(name); it != mAnimations.end()) {
        it->second->release();
        mAnimations.erase(it);
    }
}

void AnimationCache::removeAllAnimations()
{
    for (auto& [name, animation] : mAnimations)
        animation->release();
    mAnimations.clear();
}

} // namespace engine
