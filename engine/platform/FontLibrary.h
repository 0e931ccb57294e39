#pragma once

namespace engine {

// SDL2_ttf, loaded when the first label needs it rather than at start-up: the program defines
// the few TTF_ calls the engine makes and passes them on to the library opened with dlopen. One
// that cannot be loaded is a logged line: TTF_Init fails, so labels have no font and draw nothing.
class FontLibrary {
public:
    // Loads SDL2_ttf now, before the first label needs it; false when it cannot be loaded.
    // Safe on any thread.
    static bool preload();
};

} // namespace engine
