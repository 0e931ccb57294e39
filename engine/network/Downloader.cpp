/*
 * Runs each download on its own thread and hands what happens back to the game thread as posted
 * closures. createDownloadFileTask copies the current settings, registers a background task and
 * starts the thread, which writes a temporary file, renames it on success and posts progress and
 * then one final result. The threads and the downloader share State: its abort flag stops
 * transfers, its alive flag silences closures still queued. The destructor has to set both flags
 * and join the threads before the object goes away.
 */
#include "engine/network/Downloader.h"

#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/network/CurlLibrary.h"
#include "engine/network/CurlTransfer.h"


#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

namespace engine {

struct Downloader::State {
    Downloader* owner = nullptr;
    // Checked on the game thread before every callback.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Atomic because transfer threads poll it, whereas alive is a plain bool that is written and
    // read on the game thread alone.
    std::atomic<bool> abort{false};
    // Joined in the destructor; destroying a std::thread that is still joinable would terminate
    // the program.
    std::list<std::thread> threads;
};

namespace {

// Posts one callback; it runs only while the downloader is alive.
void post(Downloader* owner, const std::shared_ptr<bool>& alive, std::function<void(Downloader&)> call)
{
    // owner is a raw pointer and may dangle by the time the closure runs. The captured shared_ptr
    // keeps the flag itself readable, so it must be tested before owner is used.
    GameThreadQueue::getInstance().post([owner, alive, call = std::move(call)] {
        if (*alive)
            call(*owner);
    });
}

// Logs at once on the calling thread, then posts. The closure holds the task by shared_ptr, and
// onTaskError is looked up only when it runs.
void reportError(Downloader* owner, const std::shared_ptr<bool>& alive,
                 std::shared_ptr<const DownloadTask> task, int code, int internal, std::string text)
{
    log("Downloader: %s failed: %s", task->requestURL.c_str(), text.c_str());
    post(owner, alive, [task, code, internal, text](Downloader& d) {
        if (d.onTaskError)
            d.onTaskError(*task, code, internal, text);
    });
}

} // namespace

Downloader::Downloader() : mState(std::make_shared<State>())
{
    mState->owner = this;
    // The return values are ignored: the calls are there to bring both queues into use before a
    // transfer thread needs them.
    GameThreadQueue::getInstance().pending();
    BackgroundTasks::getInstance().running();
    CurlTransfer::initGlobal();
}

Downloader::~Downloader()
{
    *mState->alive = false;
    // Must come before the joins: otherwise the game thread would wait here until each transfer
    // ended by itself, up to its full time-out. Closures posted during the wait find alive false
    // and do nothing.
    mState->abort.store(true);
    for (std::thread& thread : mState->threads)
        thread.join();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier)
{
    auto task = std::make_shared<DownloadTask>();
    task->identifier = identifier;
    task->requestURL = url;
    task->storagePath = storagePath;

    // Copied here on the game thread, so the transfer thread never reads the downloader's own
    // fields and later setter calls cannot affect this task.
    const double connectTimeout = mConnectTimeout;
    const double totalTimeout = mTimeout;
    const CurlTransfer::Limits limits = mLimits;
    // One second more than the transfer may take: 601 for the default 600. Each way out of the
    // thread must call end() with this id.
    const uint64_t taskId = BackgroundTasks::getInstance().begin(totalTimeout + 1.0);
    std::shared_ptr<State> state = mState;
    Downloader* owner = this;
    std::shared_ptr<bool> alive = state->alive;

    state->threads.emplace_back([task, state, owner, alive, connectTimeout, totalTimeout, limits, taskId] {
        const std::string temp = task->storagePath + ".tmp";
        std::FILE* file = std::fopen(temp.c_str(), "wb");
        if (!file) {
            // Saved first, since building the message may change errno.
            int error = errno;
            reportError(owner, alive, task, DownloadTask::ERROR_FILE, error,
                        temp + ": " + std::strerror(error));
            BackgroundTasks::getInstance().end(taskId);
            return;
        }

        CurlTransfer transfer(task->requestURL, connectTimeout, totalTimeout, &state->abort);
        if (const CurlLibrary* library = transfer.library()) {
            // libcurl does not follow redirects by default. A sixth redirect fails the transfer
            // and is reported as ERROR_NETWORK.
            library->easySetopt(transfer.handle(), CURLOPT_FOLLOWLOCATION, 1L);
            library->easySetopt(transfer.handle(), CURLOPT_MAXREDIRS, 5L);
        }
        transfer.setLimits(limits);
        bool writeFailed = false;
        // Runs inside perform() on this same thread, so capturing a local by reference is fine.
        // Returning false makes perform() fail too; writeFailed is what later tells a full disk
        // from a network error.
        transfer.setWriter([file, &writeFailed](const char* data, std::size_t size) {
            if (std::fwrite(data, 1, size, file) != size) {
                writeFailed = true;
                return false;
            }
            return true;
        });
        int64_t reported = 0;
        int64_t expected = 0;
        // Drops repeated reports and turns running totals into deltas: (1000, 5000), (1000, 5000),
        // (2500, 5000) posts 1000, nothing, then 1500. A newly learned total alone is still
        // posted, with a delta of 0.
        auto progress = [&](int64_t received, int64_t total) {
            if (received == reported && total == expected)
                return;
            int64_t delta = received - reported;
            reported = received;
            expected = total;
            // Captures values, not the surrounding locals, because it may run after this thread
            // has ended.
            post(owner, alive, [task, delta, received, total](Downloader& d) {
                if (d.onTaskProgress)
                    d.onTaskProgress(*task, delta, received, total);
            });
        };
        transfer.setProgress(progress);

        bool completed = transfer.perform();
        // Closed before the result is judged: fclose flushes buffered bytes, so a write error may
        // show up only here.
        int closeResult = std::fclose(file);
        long status = transfer.responseCode();

        // The order of the tests below matters: a failed write also leaves completed false, so the
        // file is checked first, then the abort, then the network. A 404 does complete and reaches
        // the last branch; its body went to the temporary file, which is removed here.
        if (!completed || writeFailed || closeResult != 0 || status < 200 || status >= 300) {
            std::remove(temp.c_str());
            if (writeFailed || closeResult != 0)
                reportError(owner, alive, task, DownloadTask::ERROR_FILE, errno, temp + ": write failed");
            else if (!completed && state->abort.load())
                reportError(owner, alive, task, DownloadTask::ERROR_CANCELLED, transfer.curlCode(), "cancelled");
            else if (!completed)
                reportError(owner, alive, task, DownloadTask::ERROR_NETWORK, transfer.curlCode(),
                            transfer.errorText());
            else
                reportError(owner, alive, task, DownloadTask::ERROR_HTTP, static_cast<int>(status),
                            "HTTP status " + std::to_string(status));
            BackgroundTasks::getInstance().end(taskId);
            return;
        }

        // The final path is touched only now, so a failed transfer leaves an earlier file there as
        // it was.
        if (std::rename(temp.c_str(), task->storagePath.c_str()) != 0) {
            int error = errno;
            std::remove(temp.c_str());
            reportError(owner, alive, task, DownloadTask::ERROR_FILE, error,
                        task->storagePath + ": " + std::strerror(error));
            BackgroundTasks::getInstance().end(taskId);
            return;
        }
        // libcurl need not report the last chunk: the game sees 100% before success.
        double downloaded = 0;
        curl_off_t size = 0;
        if (transfer.library()->easyGetinfo(transfer.handle(), CURLINFO_SIZE_DOWNLOAD_T, &size) == CURLE_OK)
            downloaded = static_cast<double>(size);
        // With no declared size the byte count serves as the total too, for example 2500 of 2500.
        // If the last report already had these numbers, progress drops this one.
        progress(static_cast<int64_t>(downloaded), expected > 0 ? expected : static_cast<int64_t>(downloaded));
        post(owner, alive, [task](Downloader& d) {
            if (d.onFileTaskSuccess)
                d.onFileTaskSuccess(*task);
        });
        // Ended after the result is posted, so once the registration is gone the callback is
        // already in the queue.
        BackgroundTasks::getInstance().end(taskId);
    });
    // The fields do not change once the thread has started, so both sides read them without a
    // lock.
    return task;
}

} // namespace engine
