/*
 * Loads, converts and saves pictures through SDL2_image, whose functions are reached through a
 * table of pointers fetched by images(). Loading and saving need that library, while toRgba32 uses
 * SDL alone. Failures are reported as null or false with the reason in SDL's error text, which
 * getError reads.
 */
#include "engine/platform/ImageCodec.h"

#include "engine/platform/SharedLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>

namespace engine {
namespace {

struct ImageCalls {
    decltype(&IMG_Init) init = nullptr;
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
};

// Null (logged) when SDL2_image cannot be loaded.
const ImageCalls* images()
{
    const ImageCalls* loaded = SharedLibrary::loadOnce<ImageCalls>(
        "Texture2D", "libSDL2_image-2.0.so.0",
        [](SharedLibrary& library, ImageCalls& calls) {
            library.bind(calls.init, "IMG_Init");
            library.bind(calls.load, "IMG_Load");
            library.bind(calls.savePng, "IMG_SavePNG");
        },
        [](ImageCalls& calls) {
            // Needs the pointers bound by the previous function.
            calls.init(IMG_INIT_PNG | IMG_INIT_JPG);
            return true;
        });
    // Set on each failed call, so getError() gives this reason even if another SDL error was
    // recorded in between.
    if (!loaded)
        SDL_SetError("SDL2_image is not available");
    return loaded;
}

} // namespace

void* ImageCodec::load(const std::string& path)
{
    const ImageCalls* calls = images();
    return calls ? calls->load(path.c_str()) : nullptr;
}

void* ImageCodec::toRgba32(void* surface)
{
    auto* source = static_cast<SDL_Surface*>(surface);
    // Null passes through, so the result of load can be handed over unchecked.
    if (!source || source->format->format == SDL_PIXELFORMAT_RGBA32)
        return source;
    SDL_Surface* converted = nullptr;
    // Most pictures are opaque RGB. SDL's general converter takes as long as decoding them; this
    // writes the same bytes. A colour key becomes alpha there, so keyed pictures go that way.
    if (source->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(source) && !SDL_MUSTLOCK(source)) {
        converted = SDL_CreateRGBSurfaceWithFormat(0, source->w, source->h, 32, SDL_PIXELFORMAT_RGBA32);
        if (converted) {
            for (int y = 0; y < source->h; ++y) {
                // Widened so that the row offset is not multiplied as int.
                const std::ptrdiff_t row = y;
                // Rows are stepped by pitch because they may be padded: 5 RGB pixels take 15
                // bytes, yet a row may occupy 16.
                const auto* from = static_cast<const Uint8*>(source->pixels) + row * source->pitch;
                auto* to = static_cast<Uint8*>(converted->pixels) + row * converted->pitch;
                for (int x = 0; x < source->w; ++x, from += 3, to += 4) {
                    to[0] = from[0];
                    to[1] = from[1];
                    to[2] = from[2];
                    to[3] = 0xFF;
                }
            }
        }
    } else {
        converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    }
    // Freed even when the conversion failed, so the caller must not touch the source again unless
    // it was returned.
    SDL_FreeSurface(source);
    return converted;
}

bool ImageCodec::preload()
{
    return images() != nullptr;
}

bool ImageCodec::savePng(void* surface, const std::string& path)
{
    const ImageCalls* calls = images();
    return calls && calls->savePng(static_cast<SDL_Surface*>(surface), path.c_str()) == 0;
}

std::string ImageCodec::getError()
{
    return SDL_GetError();
}

} // namespace engine
