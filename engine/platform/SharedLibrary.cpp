#include "engine/platform/SharedLibrary.h"

#include "engine/base/Log.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* what, const char* name) : mWhat(what)
{
    // RTLD_LOCAL: its symbols serve only the calls bound here. RTLD_LAZY: the calls its
    // dependencies make among themselves are bound when first made, and most never are (SDL
    // and libcurl bring some forty libraries each).
    mHandle = ::dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (mHandle)
        return;
    const char* why = ::dlerror();
    mError = std::string("cannot load ") + (why ? why : name);
    log("%s: %s", mWhat, mError.c_str());
}

void* SharedLibrary::find(const char* name)
{
    if (!mHandle)
        return nullptr;
    ::dlerror();
    void* symbol = ::dlsym(mHandle, name);
    // One line for the first symbol missing: the library is unusable from then on.
    if (!symbol && mComplete) {
        mComplete = false;
        mError = std::string("no ") + name + " in the library";
        log("%s: %s", mWhat, mError.c_str());
    }
    return symbol;
}

} // namespace engine
