#pragma once

// Private to engine/render (and its tests): laying queued blits in horizontal bands at once.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::render {

// A few threads kept for the renderer that each lay one horizontal band of the picture. A pixel
// lies in one band only and its band lays the blits in the order they came, so the picture gets
// the very bytes of one thread.
//
// The blits are a stream: the caller offers them as it queues them and goes on walking the
// scene while the bands lay what is offered, so the walk and the blending overlap.
class BlitBands {
public:
    // Lays items [from, to) of the stream over the rows [firstRow, endRow) of band `band`.
    using Lay = std::function<void(int band, int firstRow, int endRow, std::size_t from, std::size_t to)>;

    // Bands of the next streams; 1 lays everything on the calling thread. Default: up to 4,
    // one fewer than the CPU runs at once.
    static void setBandCount(int count);
    static int getBandCount();

    BlitBands() = default;
    ~BlitBands();
    BlitBands(const BlitBands&) = delete;
    BlitBands& operator=(const BlitBands&) = delete;

    // Starts a stream over `height` rows; returns its number of bands (band indices below it).
    // With one band nothing is laid before finish(). Not while a stream runs.
    int begin(int height, Lay lay);
    // Items [0, count) of the stream may be laid from now on; count never falls. Until
    // finish() the caller must not move or change them.
    void offer(std::size_t count);
    // Lays the items [0, count), waits until every band has laid them and ends the stream.
    void finish(std::size_t count);
    bool isStreaming() const { return mStreaming; }

    // Calls lay(band, firstRow, endRow) for each band of `height` rows and returns when all are
    // done. Not while a stream runs.
    void run(int height, const std::function<void(int band, int firstRow, int endRow)>& lay);

private:
    void work(int band);
    // Waits until the stream offers more than `laid`; its offered count, or `laid` when stopping.
    std::size_t waitForMore(std::size_t laid);
    bool allLaid(std::size_t offered) const;
    void startWorkers(int count);
    void stopWorkers();

    // One cache line each: the bands write their progress all the time.
    struct alignas(64) Progress {
        std::atomic<std::size_t> laid { 0 };
    };
    static constexpr int MOST_BANDS = 4;

    std::vector<std::thread> mWorkers;
    std::array<Progress, MOST_BANDS> mProgress;
    // Items offered since the bands started, over all streams; a stream's items count from mBase.
    // A line of its own: the bands watch it while the caller writes its own fields.
    alignas(64) std::atomic<std::size_t> mOffered { 0 };
    alignas(64) std::size_t mBase = 0;
    // Written only while every band has laid all offered (and read after a new offer).
    Lay mLay;
    int mHeight = 0;
    int mBands = 1;
    bool mStreaming = false;
    std::size_t mOfferedHere = 0;

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::atomic<int> mSleepers { 0 };
    std::atomic<bool> mWaiting { false };
    std::atomic<bool> mStopping { false };
};

} // namespace engine::render
