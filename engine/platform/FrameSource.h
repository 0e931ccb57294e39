#pragma once

namespace engine {

// Decides when the next frame runs and how much time it covers (the loop policy).
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Waits until the next frame is due and gives its length in seconds; false stops the loop.
    // `animating` is false while the game has stopped the frame loop.
    virtual bool nextFrame(bool animating, float& dt) = 0;
};

} // namespace engine
