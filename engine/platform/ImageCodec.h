#pragma once

#include <string>

namespace engine {

// Picture files through SDL2_image, loaded when the first picture is read or written rather
// than at start-up. Surfaces are SDL_Surface* behind void*, as Texture2D keeps them.
class ImageCodec {
public:
    // The decoded file, or null with the reason in getError(); null too when SDL2_image cannot
    // be loaded (logged once), so the picture is not shown. Safe on any thread.
    static void* load(const std::string& path);
    // The surface in SDL_PIXELFORMAT_RGBA32, taking ownership of it: the surface itself when it
    // is already, else a converted copy (null when the conversion fails).
    static void* toRgba32(void* surface);
    // Loads SDL2_image now, before the first picture needs it; false when it cannot be loaded.
    static bool preload();
    // Writes the surface as a PNG; false with the reason in getError().
    static bool savePng(void* surface, const std::string& path);
    // The last failure on this thread.
    static std::string getError();
};

} // namespace engine
