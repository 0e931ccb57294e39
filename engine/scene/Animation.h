#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

// Frame-animation data: the frames, the time each one shows, and how many times it plays.
// Retains its frames. The Animate action plays it on a sprite.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1)
    {
        return create(frames, delayPerUnit, loops);
    }
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // A whole picture as a frame; a missing file is logged and skipped.
    void addSpriteFrameWithFile(const std::string& fileName);
    const std::vector<SpriteFrame*>& getFrames() const { return mFrames; }
    // Seconds per frame.
    void setDelayPerUnit(float delay) { mDelayPerUnit = delay; }
    float getDelayPerUnit() const { return mDelayPerUnit; }
    void setLoops(unsigned int loops) { mLoops = loops; }
    unsigned int getLoops() const { return mLoops; }
    // Seconds of one loop: frames x delay.
    float getDuration() const { return mDelayPerUnit * static_cast<float>(mFrames.size()); }
    // When set, the sprite gets its original frame back at the end.
    void setRestoreOriginalFrame(bool restore) { mRestoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return mRestoreOriginalFrame; }

private:
    Animation() = default;
    std::vector<SpriteFrame*> mFrames;
    float mDelayPerUnit = 0;
    unsigned int mLoops = 1;
    bool mRestoreOriginalFrame = false;
};

} // namespace engine
