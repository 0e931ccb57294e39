#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Animation;

// Animations by name. Retains every animation it holds; adding under a taken name replaces.
class AnimationCache {
public:
    static AnimationCache* getInstance();

    void addAnimation(Animation* animation, const std::string& name);
    // Null when no animation has that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

private:
    AnimationCache() = default;
    std::unordered_map<std::string, Animation*> mAnimations;
};

} // namespace engine
