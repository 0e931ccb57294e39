#include "KeyMemoryLock.h"

#include <sys/mman.h>

#include <atomic>
#include <cstddef>

namespace {

std::atomic<uint64_t> gCalls { 0 };

} // namespace

uint64_t KeyMemoryLock::getCallCount()
{
    return gCalls.load(std::memory_order_relaxed);
}

// Not locking is always allowed to succeed: the pages are merely left swappable.
extern "C" int mlock(const void*, std::size_t) noexcept
{
    gCalls.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

extern "C" int munlock(const void*, std::size_t) noexcept
{
    gCalls.fetch_add(1, std::memory_order_relaxed);
    return 0;
}
