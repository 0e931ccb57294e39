#pragma once

#include <string>

namespace engine {

// One file download as the downloader's callbacks see it.
struct DownloadTask {
    // Error kinds passed to Downloader::onTaskError.
    static constexpr int ERROR_NETWORK = 1;   // no answer, dropped, timed out; internal = curl code
    static constexpr int ERROR_HTTP = 2;      // a status other than 2xx; internal = the status
    static constexpr int ERROR_FILE = 3;      // storage could not be written; internal = errno
    static constexpr int ERROR_CANCELLED = 4; // the downloader went away

    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

} // namespace engine
