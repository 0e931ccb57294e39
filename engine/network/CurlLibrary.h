#pragma once

#include <curl/curl.h>

namespace engine {

class SharedLibrary;

// The libcurl calls the engine makes, loaded on the first transfer rather than at start-up.
// Private to engine/network.
class CurlLibrary {
public:
    // The loaded library with curl_global_init done; null (logged once) when libcurl cannot
    // be loaded, so every transfer fails as a network failure. Safe on any thread.
    static const CurlLibrary* get();

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_escape) easyEscape = nullptr;
    decltype(&curl_easy_unescape) easyUnescape = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

private:
    // Made once, by the loader in get().
    friend class SharedLibrary;
    CurlLibrary() = default;
};

} // namespace engine
