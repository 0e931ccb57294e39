#pragma once

// Private to engine/render (and its tests): laying queued blits in horizontal bands at once.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::render {

// A few threads kept for the renderer that each lay one horizontal band of the picture. A pixel
// lies in one band only and its band lays the blits in the order they came, so the picture gets
// the very bytes of one thread.
class BlitBands {
public:
    // Bands of the next layings; 1 lays everything on the calling thread. Default: up to 4,
    // fewer on a smaller CPU.
    static void setBandCount(int count);
    static int getBandCount();

    BlitBands() = default;
    ~BlitBands();
    BlitBands(const BlitBands&) = delete;
    BlitBands& operator=(const BlitBands&) = delete;

    // Calls lay(band, firstRow, endRow) for each band of `height` rows, band 0 on this thread,
    // and returns when all are done.
    void run(int height, const std::function<void(int band, int firstRow, int endRow)>& lay);

private:
    void work(int band, unsigned long seen);
    void stopWorkers();

    std::vector<std::thread> mWorkers;
    std::mutex mMutex;
    std::condition_variable mStart;
    std::condition_variable mDone;
    const std::function<void(int, int, int)>* mLay = nullptr;
    int mHeight = 0;
    int mBands = 1;
    unsigned long mRound = 0;
    int mPending = 0;
    bool mStopping = false;
};

} // namespace engine::render
