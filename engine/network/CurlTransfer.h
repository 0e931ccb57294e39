#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef void CURL;
struct curl_slist;

namespace engine {

class CurlLibrary;

// One libcurl easy transfer with the options every engine transfer shares: no signals,
// http/https only, connect and total time-outs, and an abort flag polled while it runs.
// Used by HttpClient and Downloader on their worker threads.
class CurlTransfer {
public:
    // Bounds against a hostile or broken server; 0 switches a bound off.
    struct Limits {
        // Bytes of body at most: a larger declared size is refused at once, a body that
        // grows past it is cut off.
        int64_t maxBodyBytes = 0;
        // A transfer slower than this many bytes a second for lowSpeedSeconds is given up.
        long lowSpeedBytesPerSecond = 0;
        long lowSpeedSeconds = 0;
    };

    // Safe to call from any thread, many times; the first call loads and initialises libcurl.
    static void initGlobal();
    // libcurl's percent-encoding of every byte but A-Z a-z 0-9 - . _ ~, and its decoding;
    // "" when libcurl is not available.
    static std::string escape(const std::string& text);
    static std::string unescape(const std::string& text);

    // abort: while it reads true the transfer stops with an error (may be null).
    CurlTransfer(const std::string& url, double connectTimeoutSeconds, double totalTimeoutSeconds,
                 const std::atomic<bool>* abort);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return mCurl; }
    // The calls to make on handle(); null when handle() is.
    const CurlLibrary* library() const { return mCurl ? mLibrary : nullptr; }
    void setHeaders(const std::vector<std::string>& headers);
    // Body bytes as they arrive; return false to stop the transfer.
    void setWriter(std::function<bool(const char* data, std::size_t size)> writer);
    // Bytes received so far and total expected (0 when unknown), called by libcurl as it goes.
    void setProgress(std::function<void(int64_t received, int64_t total)> progress);
    void setLimits(const Limits& limits);

    // Runs the transfer; true when it completed. Fills the status code (0 when no status
    // line arrived) and, on failure, the error text.
    bool perform();
    long responseCode() const { return mResponseCode; }
    const std::string& errorText() const { return mError; }
    int curlCode() const { return mCurlCode; }
    // The body was refused or cut off for its size.
    bool isBodyTooLarge() const { return mBodyTooLarge; }

private:
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, int64_t dlTotal, int64_t dlNow, int64_t ulTotal, int64_t ulNow);

    const CurlLibrary* mLibrary = nullptr;
    CURL* mCurl = nullptr;
    struct curl_slist* mHeaders = nullptr;
    const std::atomic<bool>* mAbort = nullptr;
    std::function<bool(const char*, std::size_t)> mWriter;
    std::function<void(int64_t, int64_t)> mProgress;
    int64_t mMaxBodyBytes = 0;
    int64_t mReceived = 0;
    bool mBodyTooLarge = false;
    char mErrorBuffer[256] = {};
    std::string mError;
    long mResponseCode = 0;
    int mCurlCode = 0;
};

} // namespace engine
