#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Pictures decoded ahead of their first use, on threads of their own: a start hands over the
// files its last start showed first, so they are ready when the screens ask while the rest of
// the start (the Java VM above all) runs. Also notes the files asked for, in order, for the next
// start's list. Surfaces are RGBA32 SDL_Surface* behind void*, as ImageCodec gives them.
class PreloadedPictures {
public:
    static PreloadedPictures& getInstance();

    // Starts decoding the files (absolute paths) in order on `threads` threads. Once per run;
    // a second call before stop() is ignored.
    void start(std::vector<std::string> fullPaths, int threads);
    // The decoded picture of a listed file, which the caller then owns: waits when a thread is
    // decoding it and decodes it here when none has begun. Null for a file not listed, one that
    // does not decode, or one changed since it was decoded (decode it again then). Every call
    // notes the file as asked for.
    void* take(const std::string& fullPath);
    // Waits until no listed file is waiting for a thread or being decoded.
    void waitUntilDecoded();
    // The files asked for through take, in the order first asked (the first MAX_FILES).
    std::vector<std::string> getAsked() const;
    // Lets the threads end after the picture each is decoding, waits for them and frees every
    // picture not taken. The asked list is kept.
    void stop();

    // At most this many files are taken from a list or noted as asked for.
    static constexpr std::size_t MAX_FILES = 256;

private:
    PreloadedPictures() = default;
    ~PreloadedPictures();

    // What stat says of a file: a picture decoded from it serves only while this holds.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = -1;
        std::int64_t modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    enum class State { Queued, Decoding, Done };
    struct Entry {
        State state = State::Queued;
        void* surface = nullptr;
        Stamp stamp;
    };

    static bool stampOf(const std::string& path, Stamp& stamp);
    // Decodes the file; null unless it stayed the same throughout.
    static void* decode(const std::string& path, Stamp& stamp);
    void work();

    mutable std::mutex mMutex;
    std::condition_variable mDone;
    std::vector<std::string> mOrder;
    std::size_t mNext = 0;
    std::unordered_map<std::string, Entry> mEntries;
    std::vector<std::thread> mThreads;
    bool mStopping = false;
    std::vector<std::string> mAsked;
    std::unordered_set<std::string> mAskedSet;
};

} // namespace engine
