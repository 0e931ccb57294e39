/*
 * Decodes listed pictures on worker threads and hands each one over once to whoever asks. start
 * fills a map of entries and an order list; work walks that list, moving an entry from Queued
 * through Decoding to Done, and take removes the entry and passes on the ownership of its surface.
 * One mutex guards the shared state and one condition variable wakes those waiting on entries.
 * File access and decoding run outside the lock. The stamp taken before decoding is compared again
 * at the hand-over, so a changed file yields null.
 */
#include "engine/platform/PreloadedPictures.h"

#include "engine/platform/ImageCodec.h"

#include <SDL.h>

#include <sys/stat.h>

namespace engine {

PreloadedPictures& PreloadedPictures::getInstance()
{
    static PreloadedPictures instance;
    return instance;
}

PreloadedPictures::~PreloadedPictures()
{
    stop();
}

bool PreloadedPictures::stampOf(const std::string& path, Stamp& stamp)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

// The stamp is taken before and after the decoding; if the two differ, the pixels may mix two
// states of the file, so they are dropped.
void* PreloadedPictures::decode(const std::string& path, Stamp& stamp)
{
    if (!stampOf(path, stamp))
        return nullptr;
    void* surface = ImageCodec::toRgba32(ImageCodec::load(path));
    Stamp after;
    if (surface && (!stampOf(path, after) || !(after == stamp))) {
        SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
        return nullptr;
    }
    return surface;
}

void PreloadedPictures::start(std::vector<std::string> fullPaths, int threads)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mThreads.empty() || !mEntries.empty())
        return;
    mStopping = false;
    mOrder.clear();
    mNext = 0;
    for (auto& path : fullPaths) {
        if (mOrder.size() >= MAX_FILES)
            break;
        if (path.empty() || mEntries.count(path))
            continue;
        // The map copies the path before the next line moves it away; in the other order the entry
        // would get a moved-from key.
        mEntries.emplace(path, Entry {});
        mOrder.push_back(std::move(path));
    }
    if (mOrder.empty())
        return;
    // No more threads than files: asking for 4 threads with 2 files starts 2.
    for (int i = 0; i < threads && i < static_cast<int>(mOrder.size()); ++i)
        mThreads.emplace_back([this] { work(); });
}

void PreloadedPictures::work()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mStopping && mNext < mOrder.size()) {
        const std::string& path = mOrder[mNext++];
        auto it = mEntries.find(path);
        if (it == mEntries.end() || it->second.state != State::Queued)
            continue;
        // Decoding tells take to wait; a Queued entry it would remove and decode itself.
        it->second.state = State::Decoding;
        lock.unlock();
        Stamp stamp;
        void* surface = decode(path, stamp);
        lock.lock();
        // The entry stays until taken or stopped: only this thread changes it while decoding.
        Entry& entry = mEntries[path];
        entry.surface = surface;
        entry.stamp = stamp;
        entry.state = State::Done;
        mDone.notify_all();
    }
    lock.unlock();
    // The image library keeps its last error per thread; our threads free it themselves.
    SDL_TLSCleanup();
}

void* PreloadedPictures::take(const std::string& fullPath)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // The size test comes first, so a full list adds nothing to the set either and the two stay in
    // step.
    if (mAsked.size() < MAX_FILES && mAskedSet.insert(fullPath).second)
        mAsked.push_back(fullPath);
    auto it = mEntries.find(fullPath);
    if (it == mEntries.end())
        return nullptr;
    if (it->second.state == State::Queued) {
        // No thread has come to it yet: decoding it here is sooner than waiting.
        mEntries.erase(it);
        lock.unlock();
        // The queued entry just removed may be the last one waitUntilDecoded was waiting for.
        mDone.notify_all();
        Stamp stamp;
        return decode(fullPath, stamp);
    }
    // The entry is looked up afresh each time, as another take or stop may erase it during the
    // wait.
    mDone.wait(lock, [&] {
        auto found = mEntries.find(fullPath);
        return found == mEntries.end() || found->second.state == State::Done;
    });
    it = mEntries.find(fullPath);
    if (it == mEntries.end())
        return nullptr;
    void* surface = it->second.surface;
    const Stamp stamp = it->second.stamp;
    mEntries.erase(it);
    lock.unlock();
    Stamp now;
    if (surface && (!stampOf(fullPath, now) || !(now == stamp))) {
        SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
        return nullptr;
    }
    return surface;
}

void PreloadedPictures::waitUntilDecoded()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [&] {
        if (mThreads.empty())
            return true;
        for (const auto& [path, entry] : mEntries) {
            if (entry.state != State::Done)
                return false;
        }
        return true;
    });
}

std::vector<std::string> PreloadedPictures::getAsked() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mAsked;
}

void PreloadedPictures::stop()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        threads.swap(mThreads);
    }
    // Joined without the lock: a thread needs it to store its last picture and leave.
    for (auto& thread : threads)
        thread.join();
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& [path, entry] : mEntries) {
        if (entry.surface)
            SDL_FreeSurface(static_cast<SDL_Surface*>(entry.surface));
    }
    mEntries.clear();
    mOrder.clear();
    mNext = 0;
    // Wakes a take whose entry is gone; it then returns null.
    mDone.notify_all();
}

} // namespace engine
