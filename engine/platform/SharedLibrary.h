#pragma once

#include <mutex>
#include <string>

namespace engine {

// A library opened with dlopen when first needed, for the stacks only some runs use (sound,
// network, picture files): the program starts without loading them, and one that is missing is
// a logged line and a failed call, never a failed start. The library stays loaded for the
// process's life.
class SharedLibrary {
public:
    // Opens `name` (a soname, found as the dynamic loader finds any); `what` names it in the
    // log lines.
    SharedLibrary(const char* what, const char* name);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // True when the library and every symbol asked for so far were found.
    bool isLoaded() const { return mHandle != nullptr && mComplete; }
    // Why the library is not usable ("" while it is).
    const std::string& getError() const { return mError; }

    // Points `slot` at the symbol `name`; a missing one is logged and makes isLoaded() false.
    template <class Function>
    void bind(Function*& slot, const char* name)
    {
        slot = reinterpret_cast<Function*>(find(name));
    }

    // The calls of one library, opened once whichever thread asks first: `bind(library, calls)`
    // points them at its symbols and, once every one is found, `start(calls)` may make the
    // library ready (false refuses it). Null when the library, a symbol or the start fails, and
    // then `error`, when given, says why. One `Calls` type stands for one library.
    template <class Calls, class Bind, class Start>
    static const Calls* loadOnce(const char* what, const char* name, Bind bind, Start start, std::string* error = nullptr)
    {
        static std::once_flag once;
        static const Calls* loaded = nullptr;
        static std::string why;
        std::call_once(once, [&] {
            static SharedLibrary library(what, name);
            static Calls calls;
            bind(library, calls);
            if (!library.isLoaded())
                why = library.getError();
            else if (!start(calls))
                why = "cannot be started";
            else
                loaded = &calls;
        });
        if (!loaded && error)
            *error = why;
        return loaded;
    }

private:
    void* find(const char* name);

    const char* mWhat;
    void* mHandle = nullptr;
    bool mComplete = true;
    std::string mError;
};

} // namespace engine
