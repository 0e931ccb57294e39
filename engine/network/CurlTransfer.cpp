/*
 * Runs a blocking libcurl transfer through the function table of CurlLibrary. The constructor
 * prepares the handle, the setters add headers, callbacks and limits, and perform then blocks
 * while libcurl calls onWrite and onProgress with this object as their user pointer. Both
 * callbacks read the caller's abort flag, and perform turns the outcome into codes and an error
 * text. Without a handle, perform fails at once.
 */
#include "engine/network/CurlTransfer.h"

#include "engine/network/CurlLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

long toMilliseconds(double seconds)
{
    // The negated test also sends NaN to 0.
    if (!(seconds > 0))
        return 0; // libcurl: no limit
    // Rounded up so that a tiny limit does not turn into "no limit": 0.0004 s gives 1 ms, not 0.
    return static_cast<long>(std::ceil(seconds * 1000.0));
}

} // namespace

void CurlTransfer::initGlobal()
{
    CurlLibrary::get();
}

// Percent-encodes the text; an empty result means either empty input or a failure.
std::string CurlTransfer::escape(const std::string& text)
{
    std::string result;
    const CurlLibrary* curl = CurlLibrary::get();
    CURL* handle = curl ? curl->easyInit() : nullptr;
    if (!handle)
        return result;
    if (char* escaped = curl->easyEscape(handle, text.data(), static_cast<int>(text.size()))) {
        result = escaped;
        curl->free(escaped);
    }
    curl->easyCleanup(handle);
    return result;
}

std::string CurlTransfer::unescape(const std::string& text)
{
    std::string result;
    const CurlLibrary* curl = CurlLibrary::get();
    CURL* handle = curl ? curl->easyInit() : nullptr;
    if (!handle)
        return result;
    int length = 0;
    if (char* decoded = curl->easyUnescape(handle, text.data(), static_cast<int>(text.size()), &length)) {
        // Decoded text may contain zero bytes (from "%00"), so the reported length is used instead
        // of stopping at the first one.
        result.assign(decoded, static_cast<std::size_t>(length));
        curl->free(decoded);
    }
    curl->easyCleanup(handle);
    return result;
}

// The abort flag is not owned and must outlive the transfer; null means it cannot be aborted.
// libcurl keeps pointers to this object and its error buffer, so the object must stay at its
// address.
CurlTransfer::CurlTransfer(const std::string& url, double connectTimeoutSeconds,
                           double totalTimeoutSeconds, const std::atomic<bool>* abort)
    : mAbort(abort)
{
    mLibrary = CurlLibrary::get();
    mCurl = mLibrary ? mLibrary->easyInit() : nullptr;
    if (!mCurl)
        return;
    mLibrary->easySetopt(mCurl, CURLOPT_URL, url.c_str());
    mLibrary->easySetopt(mCurl, CURLOPT_NOSIGNAL, 1L);
    // Addresses partly come from server answers: never let them reach file:// or other schemes.
    mLibrary->easySetopt(mCurl, CURLOPT_PROTOCOLS_STR, "http,https");
    mLibrary->easySetopt(mCurl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    mLibrary->easySetopt(mCurl, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(connectTimeoutSeconds));
    mLibrary->easySetopt(mCurl, CURLOPT_TIMEOUT_MS, toMilliseconds(totalTimeoutSeconds));
    mLibrary->easySetopt(mCurl, CURLOPT_ERRORBUFFER, mErrorBuffer);
    mLibrary->easySetopt(mCurl, CURLOPT_WRITEFUNCTION, &CurlTransfer::onWrite);
    mLibrary->easySetopt(mCurl, CURLOPT_WRITEDATA, this);
    // Progress calls are off by default in libcurl; without this line onProgress would never run.
    mLibrary->easySetopt(mCurl, CURLOPT_NOPROGRESS, 0L);
    mLibrary->easySetopt(mCurl, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    mLibrary->easySetopt(mCurl, CURLOPT_XFERINFODATA, this);
}

CurlTransfer::~CurlTransfer()
{
    // The handle goes first because it still refers to the header list, which libcurl does not
    // copy.
    if (mCurl)
        mLibrary->easyCleanup(mCurl);
    if (mHeaders)
        mLibrary->slistFreeAll(mHeaders);
}

// A second call appends to the earlier headers rather than replacing them.
void CurlTransfer::setHeaders(const std::vector<std::string>& headers)
{
    if (!mCurl)
        return;
    for (const std::string& header : headers)
        mHeaders = mLibrary->slistAppend(mHeaders, header.c_str());
    mLibrary->easySetopt(mCurl, CURLOPT_HTTPHEADER, mHeaders);
}

void CurlTransfer::setWriter(std::function<bool(const char*, std::size_t)> writer)
{
    mWriter = std::move(writer);
}

void CurlTransfer::setProgress(std::function<void(int64_t, int64_t)> progress)
{
    mProgress = std::move(progress);
}

void CurlTransfer::setLimits(const Limits& limits)
{
    // Zero or less means no limit, here and in onWrite.
    mMaxBodyBytes = limits.maxBodyBytes;
    if (!mCurl)
        return;
    // libcurl checks only a declared size against this; onWrite counts what really arrives.
    mLibrary->easySetopt(
        mCurl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::max<int64_t>(0, limits.maxBodyBytes)));
    mLibrary->easySetopt(mCurl, CURLOPT_LOW_SPEED_LIMIT, std::max(0L, limits.lowSpeedBytesPerSecond));
    mLibrary->easySetopt(mCurl, CURLOPT_LOW_SPEED_TIME, std::max(0L, limits.lowSpeedSeconds));
}

// True means the transfer itself completed: an HTTP status such as 404 still returns true, with
// the status in mResponseCode.
bool CurlTransfer::perform()
{
    if (!mCurl) {
        mError = "could not create a transfer";
        mCurlCode = CURLE_FAILED_INIT;
        return false;
    }
    CURLcode code = mLibrary->easyPerform(mCurl);
    mCurlCode = code;
    mLibrary->easyGetinfo(mCurl, CURLINFO_RESPONSE_CODE, &mResponseCode);
    // A declared size over the limit stops libcurl before onWrite can set the flag.
    if (code == CURLE_FILESIZE_EXCEEDED)
        mBodyTooLarge = true;
    if (code != CURLE_OK) {
        mError = mErrorBuffer[0] ? mErrorBuffer : mLibrary->easyStrerror(code);
        if (mBodyTooLarge)
            mError = "body larger than " + std::to_string(mMaxBodyBytes) + " bytes";
        if (code == CURLE_ABORTED_BY_CALLBACK && mAbort && mAbort->load())
            mError = "cancelled";
        return false;
    }
    return true;
}

// Returning a count other than the one delivered makes libcurl fail the transfer. With a limit of
// 100, pieces of 60 and 50 bytes reach 110: the writer has the first piece but never gets the
// second.
std::size_t CurlTransfer::onWrite(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    std::size_t bytes = size * count;
    if (transfer->mAbort && transfer->mAbort->load())
        return 0;
    transfer->mReceived += static_cast<int64_t>(bytes);
    if (transfer->mMaxBodyBytes > 0 && transfer->mReceived > transfer->mMaxBodyBytes) {
        transfer->mBodyTooLarge = true;
        return 0;
    }
    if (transfer->mWriter && !transfer->mWriter(data, bytes))
        return 0;
    return bytes;
}

// A non-zero return aborts the transfer. The total is 0 while the size is unknown, and mProgress
// takes the received count first.
int CurlTransfer::onProgress(void* self, int64_t dlTotal, int64_t dlNow, int64_t, int64_t)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    // libcurl calls this at least once a second even while idle, so an abort is seen soon.
    if (transfer->mAbort && transfer->mAbort->load())
        return 1;
    if (transfer->mProgress)
        transfer->mProgress(dlNow, dlTotal);
    return 0;
}

} // namespace engine
