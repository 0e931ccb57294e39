#pragma once

namespace ss {

// Kit-wide settings. Our players draw plain pictures, so the effect buffer is only a size kept
// for whoever asks.
class SS5Manager {
public:
    static SS5Manager* getInstance();

    // Reserves room for that many particle effects (kept, not allocated: we draw none).
    void createEffectBuffer(int count);
    int getEffectBufferSize() const { return mEffectBufferSize; }

private:
    SS5Manager() = default;
    int mEffectBufferSize = 0;
};

} // namespace ss
