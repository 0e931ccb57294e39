/*
 * Fills a table of libcurl function pointers from the shared library at run time and initialises
 * libcurl before the table is used. One callback binds the names, the other runs the global init
 * and reports whether it worked.
 */
#include "engine/network/CurlLibrary.h"

#include "engine/base/Log.h"
#include "engine/platform/SharedLibrary.h"


namespace engine {

const CurlLibrary* CurlLibrary::get()
{
    // curl_global_init is not thread-safe: it runs here, once, whichever thread comes first.
    return SharedLibrary::loadOnce<CurlLibrary>(
        "network", "libcurl.so.4",
        [](SharedLibrary& library, CurlLibrary& calls) {
            // The pointer types come from curl.h, but the names are plain strings: a name paired
            // with the wrong member would still compile and then be called with the wrong
            // signature.
            library.bind(calls.globalInit, "curl_global_init");
            library.bind(calls.easyInit, "curl_easy_init");
            library.bind(calls.easySetopt, "curl_easy_setopt");
            library.bind(calls.easyPerform, "curl_easy_perform");
            library.bind(calls.easyGetinfo, "curl_easy_getinfo");
            library.bind(calls.easyCleanup, "curl_easy_cleanup");
            library.bind(calls.easyStrerror, "curl_easy_strerror");
            library.bind(calls.easyEscape, "curl_easy_escape");
            library.bind(calls.easyUnescape, "curl_easy_unescape");
            library.bind(calls.free, "curl_free");
            library.bind(calls.slistAppend, "curl_slist_append");
            library.bind(calls.slistFreeAll, "curl_slist_free_all");
        },
        [](CurlLibrary& calls) {
            if (calls.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK)
                return true;
            log("network: libcurl cannot be initialised");
            return false;
        });
}

} // namespace engine
