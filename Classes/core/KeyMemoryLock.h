#pragma once

#include <cstdint>

// SQLCipher locks and unlocks its key memory with mlock/munlock on every keyed open: 19 calls of
// each, every one splitting the heap's memory map in the kernel, a third of a keyed select. The
// lock keeps the key out of swap, which protects nothing here: the pass phrase lies in a file
// beside the databases. So this program defines both as no-ops; its own definitions take
// precedence over libc's for the libraries it loads. The library has no run-time switch for it.
class KeyMemoryLock {
public:
    // How many mlock and munlock calls reached the no-ops since the start.
    static uint64_t getCallCount();
};
