#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace testsupport {

// Counts the files renamed onto one name in a folder, as the kernel reports them: the settings
// store's atomic flush ends in exactly one such rename.
class RenameWatch {
public:
    RenameWatch(const std::string& dir, std::string name)
        : mName(std::move(name))
    {
        mFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The kernel merges an event into an identical one just before it: watching the
        // creation of the temporary file as well keeps each rename's event apart.
        if (mFd >= 0 && ::inotify_add_watch(mFd, dir.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            ::close(mFd);
            mFd = -1;
        }
    }
    ~RenameWatch()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    RenameWatch(const RenameWatch&) = delete;
    RenameWatch& operator=(const RenameWatch&) = delete;

    bool isWatching() const { return mFd >= 0; }

    // The renames onto the name since the watch began or the last call.
    int take()
    {
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        int renames = 0;
        for (;;) {
            const ssize_t length = mFd < 0 ? -1 : ::read(mFd, buffer, sizeof buffer);
            if (length <= 0)
                return renames;
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && mName == event->name)
                    ++renames;
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

private:
    std::string mName;
    int mFd = -1;
};

} // namespace testsupport
