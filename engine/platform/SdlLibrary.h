#pragma once

#include <string>

namespace engine {

// SDL2, opened with dlopen by the first SDL call instead of linked: the program defines the SDL
// calls the engine makes and passes them on. Linked, SDL and the forty-odd libraries it needs
// were loaded before main, and every library opened later searched them all for its symbols.
// A process that cannot load SDL stops with a line on stderr (status 127), as it stopped before.
class SdlLibrary {
public:
    static constexpr const char* kName = "libSDL2-2.0.so.0";

    // Loads SDL now; false, and `error` says why, when it cannot be loaded. Safe on any thread.
    static bool preload(std::string* error = nullptr);
};

} // namespace engine
