#pragma once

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

private:
    void* find(const char* name);

    const char* mWhat;
    void* mHandle = nullptr;
    bool mComplete = true;
    std::string mError;
};

} // namespace engine
