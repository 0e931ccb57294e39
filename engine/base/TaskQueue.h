#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Work handed to the game thread from any thread; the frame loop drains it at the start of
// every frame, in order of arrival.
class GameThreadQueue {
public:
    static GameThreadQueue& getInstance();
    void post(std::function<void()> task);
    // Runs the tasks queued before the call (tasks they post wait for the next drain).
    void drain();
    std::size_t pending() const;
};

// Background work the engine started (HTTP, downloads, texture decodes). Headless frames wait
// for it before each frame, so a completion lands in the very next frame.
class BackgroundTasks {
public:
    static BackgroundTasks& getInstance();
    // Registers a task; after timeoutSeconds the headless loop stops waiting for it.
    uint64_t begin(double timeoutSeconds);
    // Call after the task has posted its completion to the game-thread queue.
    void end(uint64_t id);
    // Blocks until every task has ended or passed its own time-out; no-op when waiting is off.
    void waitIdle();
    void setWaiting(bool enabled);
    bool isWaiting() const;
    std::size_t running() const;
};

} // namespace engine
