#pragma once

#include "engine/network/CurlTransfer.h"
#include "engine/network/DownloadTask.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Downloads files to disk with progress. Each transfer runs on a thread of its own and writes
// to storagePath + ".tmp", renamed over storagePath once the whole answer (2xx) is in.
// Callbacks run on the game thread in order of arrival; once the downloader is destroyed,
// none of its callbacks runs any more. Create, use and destroy it on the game thread.
class Downloader {
public:
    Downloader();
    ~Downloader(); // aborts transfers in flight and waits for their threads
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // bytesReceived: since the last call; totalBytesExpected: 0 when the server gave no size.
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal,
                       const std::string& errorString)>
        onTaskError;

    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    // Seconds, for tasks created afterwards.
    void setConnectTimeout(double seconds) { mConnectTimeout = seconds; }
    void setTimeout(double seconds) { mTimeout = seconds; }
    // A file never grows past the size its server declared; without a declared size, or with
    // a larger one, this bound holds (default 256 MiB). For tasks created afterwards.
    void setMaxFileSize(int64_t bytes) { mLimits.maxBodyBytes = bytes; }
    // A transfer slower than bytesPerSecond for `seconds` fails as a network error (default
    // 100 bytes/s for 30 s). For tasks created afterwards.
    void setLowSpeedLimit(long bytesPerSecond, long seconds)
    {
        mLimits.lowSpeedBytesPerSecond = bytesPerSecond;
        mLimits.lowSpeedSeconds = seconds;
    }

private:
    struct State;
    std::shared_ptr<State> mState;
    double mConnectTimeout = 10.0;
    double mTimeout = 600.0;
    CurlTransfer::Limits mLimits { 256 * 1024 * 1024, 100, 30 };
};

} // namespace engine
