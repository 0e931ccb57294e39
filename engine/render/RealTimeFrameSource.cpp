/*
 * Paces the loop by blocking in nextFrame until the next due time, polling window events between
 * short sleeps. The first call sets the clocks, so the first frame comes one interval later. A
 * false return ends the wait at once and leaves `dt` unwritten.
 */
#include "engine/render/RealTimeFrameSource.h"

#include "engine/render/WindowView.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <algorithm>

namespace engine::render {

RealTimeFrameSource::RealTimeFrameSource(double stopAfterSeconds)
    : mStopAfter(stopAfterSeconds)
{
}

bool RealTimeFrameSource::nextFrame(bool animating, float& dt)
{
    Director* director = Director::getInstance();
    double interval = director->getAnimationInterval() > 0 ? director->getAnimationInterval() : 1.0 / 60;
    auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    Clock::time_point now = Clock::now();
    if (!mStarted) {
        mStarted = true;
        mStart = mLast = now;
        mNext = now + step;
    }

    // Events keep flowing while we wait for the frame's moment.
    auto* window = dynamic_cast<WindowView*>(director->getOpenGLView());
    while (true) {
        if (window) {
            window->pollEvents();
            if (window->windowShouldClose())
                return false;
        }
        now = Clock::now();
        if (mStopAfter >= 0 && std::chrono::duration<double>(now - mStart).count() >= mStopAfter)
            return false;
        if (now >= mNext)
            break;
        // The cast drops fractions: 0.4 ms left becomes 0 and is raised to 1, while 12 ms is cut
        // to 5 so events are polled again soon.
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(mNext - now).count();
        SDL_Delay(static_cast<Uint32>(std::clamp<long long>(wait, 1, 5)));
    }

    // A stopped loop runs no frame: the time spent stopped does not count as one.
    float elapsed = animating ? std::chrono::duration<float>(now - mLast).count() : 0.f;
    dt = std::min(elapsed, MAX_FRAME_SECONDS);
    mLast = now;
    mNext += step;
    // Due times advance from the previous due time, so small delays don't add up. With a 16 ms
    // step, a frame due at 100 but run at 120 would get 116, already past; it gets 136 instead of
    // a burst of catch-up frames.
    if (mNext <= now)
        mNext = now + step;
    return true;
}

} // namespace engine::render
