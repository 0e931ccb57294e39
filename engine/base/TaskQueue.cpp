/*
 * Passes work to the game thread and tracks background tasks so that a frame can wait for them. A
 * worker calls begin, posts its completion, then calls end; waitIdle followed by drain therefore
 * finds the completion queued. The queue and the task table are process-wide, each under its own
 * mutex.
 */
#include "engine/base/TaskQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct QueueState {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

QueueState& queueState()
{
    static QueueState state;
    return state;
}

struct TaskState {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<uint64_t, Clock::time_point> deadlines;
    // Counts upwards from 1, so an id is not handed out again after its task ends.
    uint64_t nextId = 1;
    bool waiting = true;
};

TaskState& taskState()
{
    static TaskState state;
    return state;
}

} // namespace

GameThreadQueue& GameThreadQueue::getInstance()
{
    static GameThreadQueue queue;
    return queue;
}

void GameThreadQueue::post(std::function<void()> task)
{
    auto& state = queueState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.tasks.push_back(std::move(task));
}

void GameThreadQueue::drain()
{
    auto& state = queueState();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // The swap lets the tasks run without the lock, so a task can itself call post without a
        // deadlock.
        batch.swap(state.tasks);
    }
    for (auto& task : batch)
        task();
}

std::size_t GameThreadQueue::pending() const
{
    auto& state = queueState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.tasks.size();
}

BackgroundTasks& BackgroundTasks::getInstance()
{
    static BackgroundTasks tasks;
    return tasks;
}

uint64_t BackgroundTasks::begin(double timeoutSeconds)
{
    auto& state = taskState();
    std::lock_guard<std::mutex> lock(state.mutex);
    uint64_t id = state.nextId++;
    auto timeout = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    state.deadlines[id] = Clock::now() + timeout;
    return id;
}

void BackgroundTasks::end(uint64_t id)
{
    auto& state = taskState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Erasing an id that is already gone does nothing.
        state.deadlines.erase(id);
    }
    // A waiter may be sleeping until this task's deadline and must look at the rest again.
    state.changed.notify_all();
}

void BackgroundTasks::waitIdle()
{
    auto& state = taskState();
    std::unique_lock<std::mutex> lock(state.mutex);
    while (state.waiting) {
        auto now = Clock::now();
        Clock::time_point latest = now;
        for (const auto& [id, deadline] : state.deadlines)
            latest = std::max(latest, deadline);
        // Overdue tasks stay in the table, so running still counts them, but they no longer hold
        // up the frame.
        if (latest <= now)
            return;
        // The lock is released while sleeping, so end can get in. With deadlines 5 s and 30 s away
        // the sleep aims at 30 s; if that task ends early, the next round aims at 5 s.
        state.changed.wait_until(lock, latest);
    }
}

void BackgroundTasks::setWaiting(bool enabled)
{
    auto& state = taskState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.waiting = enabled;
    }
    // Wakes a sleeping waitIdle, which then sees the switch and returns at once if waiting was
    // turned off.
    state.changed.notify_all();
}

bool BackgroundTasks::isWaiting() const
{
    auto& state = taskState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.waiting;
}

std::size_t BackgroundTasks::running() const
{
    auto& state = taskState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.deadlines.size();
}

} // namespace engine
