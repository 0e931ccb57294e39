#include "engine/render/BlitBands.h"

#include <algorithm>
#include <atomic>

namespace engine::render {
namespace {

constexpr int MOST_BANDS = 4;

int defaultBandCount()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MOST_BANDS);
}

std::atomic<int>& bandCount()
{
    static std::atomic<int> count { defaultBandCount() };
    return count;
}

// Rows [first, end) of band `band` out of `bands` over `height` rows.
void bandRows(int band, int bands, int height, int& first, int& end)
{
    first = static_cast<int>(static_cast<long long>(height) * band / bands);
    end = static_cast<int>(static_cast<long long>(height) * (band + 1) / bands);
}

} // namespace

void BlitBands::setBandCount(int count)
{
    bandCount() = std::clamp(count, 1, MOST_BANDS);
}

int BlitBands::getBandCount()
{
    return bandCount();
}

BlitBands::~BlitBands()
{
    stopWorkers();
}

void BlitBands::stopWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mStart.notify_all();
    for (std::thread& worker : mWorkers)
        worker.join();
    mWorkers.clear();
    mStopping = false;
}

void BlitBands::run(int height, const std::function<void(int band, int firstRow, int endRow)>& lay)
{
    int bands = std::min(getBandCount(), std::max(height, 1));
    if (bands <= 1) {
        lay(0, 0, height);
        return;
    }
    if (static_cast<int>(mWorkers.size()) != bands - 1) {
        stopWorkers();
        for (int band = 1; band < bands; ++band)
            mWorkers.emplace_back([this, band, round = mRound] { work(band, round); });
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLay = &lay;
        mHeight = height;
        mBands = bands;
        mPending = bands - 1;
        ++mRound;
    }
    mStart.notify_all();
    int first = 0;
    int end = 0;
    bandRows(0, bands, height, first, end);
    lay(0, first, end);
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [this] { return mPending == 0; });
    mLay = nullptr;
}

// `seen`: the round before the first this worker lays.
void BlitBands::work(int band, unsigned long seen)
{
    for (;;) {
        std::unique_lock<std::mutex> lock(mMutex);
        mStart.wait(lock, [&] { return mStopping || mRound != seen; });
        if (mStopping)
            return;
        seen = mRound;
        const auto* lay = mLay;
        int first = 0;
        int end = 0;
        bandRows(band, mBands, mHeight, first, end);
        lock.unlock();
        (*lay)(band, first, end);
        lock.lock();
        if (--mPending == 0)
            mDone.notify_one();
    }
}

} // namespace engine::render
