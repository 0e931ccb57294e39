/*
 * Plays keyed tracks on a node by turning elapsed time into a frame number. gotoFrameAndPlay sets
 * the starting frame and the loop mode, step advances mFrame by dt times the frame rate, and apply
 * samples the tracks at that frame and writes the results to the target. At the last frame the
 * play either ends or wraps to its start.
 */
#include "engine/ui/ActionTimeline.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine::ui {
namespace {

float eased(ActionTimeline::Ease ease, float t)
{
    constexpr float halfPi = 1.57079632679f;
    switch (ease) {
    case ActionTimeline::Ease::SINE_IN:
        return 1 - std::cos(t * halfPi);
    case ActionTimeline::Ease::SINE_OUT:
        return std::sin(t * halfPi);
    case ActionTimeline::Ease::SINE_IN_OUT:
        return -0.5f * (std::cos(t * 2 * halfPi) - 1);
    default:
        return t;
    }
}

// The value of a track at `frame`, between the keys around it; false for an empty track.
bool sample(const std::vector<ActionTimeline::Key>& keys, float frame, float out[2], bool stepped)
{
    if (keys.empty())
        return false;
    const ActionTimeline::Key* before = &keys.front();
    // Looks for the first key beyond the frame; the one before it supplies the start value and the
    // easing. This relies on frame order, and of several keys on one frame the last wins.
    for (const auto& key : keys) {
        if (key.frame > frame) {
            // Before the first key its values hold; a stepped track holds each key until the next
            // is reached.
            if (stepped || key.frame == before->frame || frame < before->frame) {
                out[0] = before->values[0];
                out[1] = before->values[1];
                return true;
            }
            // In floats: keys far apart would overflow an int difference.
            const float span = static_cast<float>(key.frame) - static_cast<float>(before->frame);
            // With values 0 at frame 10 and 100 at frame 20, frame 15 gives 50 when linear and
            // about 29.3 with SINE_IN.
            float t = eased(before->ease, (frame - static_cast<float>(before->frame)) / span);
            for (int i = 0; i < 2; ++i)
                out[i] = before->values[i] + (key.values[i] - before->values[i]) * t;
            return true;
        }
        before = &key;
    }
    out[0] = before->values[0];
    out[1] = before->values[1];
    return true;
}

} // namespace

ActionTimeline* ActionTimeline::create(int frames, float fps)
{
    auto* timeline = new ActionTimeline();
    timeline->mFrames = frames < 0 ? 0 : frames;
    timeline->mFps = fps > 0 ? fps : 60;
    timeline->autorelease();
    return timeline;
}

ActionTimeline* ActionTimeline::clone() const
{
    auto* copy = create(mFrames, mFps);
    for (int i = 0; i < 4; ++i)
        copy->mTracks[i] = mTracks[i];
    // The playback state is not copied: the copy stays idle until its own gotoFrameAndPlay.
    copy->mLastFrame = mLastFrame;
    return copy;
}

void ActionTimeline::addKey(Track track, const Key& key)
{
    mTracks[static_cast<int>(track)].push_back(key);
}

void ActionTimeline::gotoFrameAndPlay(int start, bool loop)
{
    mStart = start < 0 ? 0 : (start > mFrames ? mFrames : start);
    mFrame = static_cast<float>(mStart);
    mLoop = loop;
    mPlaying = true;
    mDone = false;
    // Without a target yet, startWithTarget applies the frame instead.
    if (mTarget)
        apply(mFrame);
}

void ActionTimeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    if (mPlaying)
        apply(mFrame);
}

void ActionTimeline::step(float dt)
{
    if (!mPlaying || mDone || !mTarget)
        return;
    mFrame += dt * mFps;
    if (mFrame < mFrames) {
        apply(mFrame);
        return;
    }
    // Shows the last frame exactly even when the step overshoots it; a loop shows its wrapped
    // position from the next step on.
    apply(static_cast<float>(mFrames));
    // The callback may stop this action or remove its node: nothing of it is used afterwards.
    auto callback = mLastFrame;
    if (mLoop) {
        // With 60 frames, a start of 10 and mFrame at 65, the overshoot is kept: 10 + fmod(55, 50)
        // = 15. A start on the last frame leaves no span to divide by.
        int span = mFrames - mStart;
        // A step too long to measure starts the round over.
        mFrame = span > 0 && std::isfinite(mFrame) ? mStart + std::fmod(mFrame - mStart, static_cast<float>(span))
                                                   : static_cast<float>(mStart);
    } else {
        mDone = true;
        mPlaying = false;
    }
    if (callback)
        callback();
}

int ActionTimeline::getCurrentFrame() const
{
    // Past the last frame once a play has ended; compared as a real, never converted from there.
    if (!(mFrame > 0))
        return 0;
    return mFrame >= static_cast<float>(mFrames) ? mFrames : static_cast<int>(mFrame);
}

void ActionTimeline::apply(float frame)
{
    float v[2];
    // A track without keys leaves that property of the node as it is.
    if (sample(mTracks[static_cast<int>(Track::POSITION)], frame, v, false))
        mTarget->setPosition(v[0], v[1]);
    if (sample(mTracks[static_cast<int>(Track::SCALE)], frame, v, false))
        mTarget->setScale(v[0], v[1]);
    // Clamped first because a uint8_t cannot hold values outside 0 to 255; 127.5 rounds to 128.
    if (sample(mTracks[static_cast<int>(Track::OPACITY)], frame, v, false))
        mTarget->setOpacity(static_cast<uint8_t>(std::lround(v[0] < 0 ? 0 : (v[0] > 255 ? 255 : v[0]))));
    if (sample(mTracks[static_cast<int>(Track::VISIBLE)], frame, v, true))
        mTarget->setVisible(v[0] != 0);
}

} // namespace engine::ui
