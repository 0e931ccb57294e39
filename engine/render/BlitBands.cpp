#include "engine/render/BlitBands.h"

#include <algorithm>
#include <chrono>

namespace engine::render {
namespace {

// A band that has caught up with the walk waits this long for more before it sleeps: the walk
// offers blits every few microseconds, and waking a sleeper costs more than that.
constexpr auto SPIN_TIME = std::chrono::microseconds(50);

// The caller goes on walking the scene while the bands lay: it keeps a core of its own.
int defaultBandCount(int most)
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, most);
}

std::atomic<int>& bandCount(int most)
{
    static std::atomic<int> count { defaultBandCount(most) };
    return count;
}

// Rows [first, end) of band `band` out of `bands` over `height` rows.
void bandRows(int band, int bands, int height, int& first, int& end)
{
    first = static_cast<int>(static_cast<long long>(height) * band / bands);
    end = static_cast<int>(static_cast<long long>(height) * (band + 1) / bands);
}

inline void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins on `ready` for SPIN_TIME; true as soon as it holds.
template <typename READY> bool spinFor(READY ready)
{
    auto until = std::chrono::steady_clock::now() + SPIN_TIME;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready())
                return true;
            pause();
        }
        if (std::chrono::steady_clock::now() >= until)
            return ready();
    }
}

} // namespace

void BlitBands::setBandCount(int count)
{
    bandCount(MOST_BANDS) = std::clamp(count, 1, MOST_BANDS);
}

int BlitBands::getBandCount()
{
    return bandCount(MOST_BANDS);
}

BlitBands::~BlitBands()
{
    stopWorkers();
}

void BlitBands::startWorkers(int count)
{
    std::size_t offered = mOffered.load();
    for (int band = 0; band < count; ++band) {
        mProgress[static_cast<std::size_t>(band)].laid = offered;
        mWorkers.emplace_back([this, band] { work(band); });
    }
}

void BlitBands::stopWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    for (std::thread& worker : mWorkers)
        worker.join();
    mWorkers.clear();
    mStopping = false;
}

int BlitBands::begin(int height, Lay lay)
{
    int bands = std::min(getBandCount(), std::max(height, 1));
    mLay = std::move(lay);
    mHeight = height;
    mBands = bands;
    mStreaming = true;
    mOfferedHere = 0;
    if (bands > 1) {
        // Every band has laid all before: nothing reads what changes here.
        if (static_cast<int>(mWorkers.size()) != bands) {
            stopWorkers();
            startWorkers(bands);
        }
        mBase = mOffered.load();
    }
    return bands;
}

void BlitBands::offer(std::size_t count)
{
    if (!mStreaming || count <= mOfferedHere)
        return;
    mOfferedHere = count;
    if (mBands <= 1)
        return;
    // Sequentially consistent with the sleepers' count: either a band going to sleep sees the
    // new count, or this sees the sleeper and wakes it.
    mOffered.store(mBase + count);
    if (mSleepers.load() > 0) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
        }
        mWake.notify_all();
    }
}

bool BlitBands::allLaid(std::size_t offered) const
{
    for (int band = 0; band < mBands; ++band)
        if (mProgress[static_cast<std::size_t>(band)].laid.load() != offered)
            return false;
    return true;
}

void BlitBands::finish(std::size_t count)
{
    if (!mStreaming)
        return;
    if (mBands <= 1) {
        if (count > 0)
            mLay(0, 0, mHeight, 0, count);
    } else {
        offer(count);
        std::size_t offered = mOffered.load();
        if (!spinFor([&] { return allLaid(offered); })) {
            std::unique_lock<std::mutex> lock(mMutex);
            mWaiting = true;
            mDone.wait(lock, [&] { return allLaid(offered); });
            mWaiting = false;
        }
    }
    mStreaming = false;
    mLay = nullptr;
}

void BlitBands::run(int height, const std::function<void(int band, int firstRow, int endRow)>& lay)
{
    if (std::min(getBandCount(), std::max(height, 1)) <= 1) {
        lay(0, 0, height);
        return;
    }
    begin(
        height, [&lay](int band, int firstRow, int endRow, std::size_t, std::size_t) { lay(band, firstRow, endRow); });
    finish(1);
}

std::size_t BlitBands::waitForMore(std::size_t laid)
{
    std::size_t offered = laid;
    auto more = [&] {
        offered = mOffered.load();
        return offered != laid || mStopping;
    };
    if (spinFor(more))
        return mStopping ? laid : offered;
    std::unique_lock<std::mutex> lock(mMutex);
    ++mSleepers;
    mWake.wait(lock, more);
    --mSleepers;
    return mStopping ? laid : offered;
}

void BlitBands::work(int band)
{
    Progress& progress = mProgress[static_cast<std::size_t>(band)];
    std::size_t laid = progress.laid;
    for (;;) {
        std::size_t offered = waitForMore(laid);
        if (offered == laid)
            return;
        int first = 0;
        int end = 0;
        bandRows(band, mBands, mHeight, first, end);
        mLay(band, first, end, laid - mBase, offered - mBase);
        laid = offered;
        // As with the sleepers: either the waiting caller sees this, or this sees it waiting.
        progress.laid = laid;
        if (mWaiting) {
            {
                std::lock_guard<std::mutex> lock(mMutex);
            }
            mDone.notify_one();
        }
    }
}

} // namespace engine::render
