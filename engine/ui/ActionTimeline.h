#pragma once

#include "engine/base/Types.h"
#include "engine/time/Action.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

// A layout's keyed animation, played on the node it runs on: position, scale, opacity and
// visibility tracks, each a list of keys by frame with the easing towards the next key.
// Made by LayoutReader::createTimeline; plays nothing until gotoFrameAndPlay.
class ActionTimeline : public Action {
public:
    enum class Ease { LINEAR, SINE_IN, SINE_OUT, SINE_IN_OUT };
    struct Key {
        int frame = 0;
        float values[2] = { 0, 0 };
        Ease ease = Ease::LINEAR;
    };
    enum class Track { POSITION, SCALE, OPACITY, VISIBLE };

    static ActionTimeline* create(int frames, float fps);
    ActionTimeline* clone() const override;

    // Keys must come in frame order.
    void addKey(Track track, const Key& key);
    // Starts at `start`; without loop it stops at the last frame (and calls the last-frame
    // callback once), with loop it goes round again from `start` (calling it each round).
    void gotoFrameAndPlay(int start, bool loop);
    void setLastFrameCallFunc(const std::function<void()>& callback) { mLastFrame = callback; }
    int getDuration() const { return mFrames; }
    int getCurrentFrame() const;
    bool isPlaying() const { return mPlaying; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return mDone; }

private:
    ActionTimeline() = default;
    void apply(float frame);

    int mFrames = 0;
    float mFps = 60;
    std::vector<Key> mTracks[4];
    std::function<void()> mLastFrame;
    float mFrame = 0;
    int mStart = 0;
    bool mLoop = false;
    bool mPlaying = false;
    bool mDone = false;
};

} // namespace engine::ui
