#include "engine/platform/ImageCodec.h"

#include "engine/platform/SharedLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>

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
    static std::once_flag once;
    static const ImageCalls* loaded = nullptr;
    static std::string why;
    std::call_once(once, [] {
        static SharedLibrary library("Texture2D", "libSDL2_image-2.0.so.0");
        static ImageCalls calls;
        library.bind(calls.init, "IMG_Init");
        library.bind(calls.load, "IMG_Load");
        library.bind(calls.savePng, "IMG_SavePNG");
        if (library.isLoaded()) {
            calls.init(IMG_INIT_PNG | IMG_INIT_JPG);
            loaded = &calls;
        } else {
            why = "SDL2_image is not available";
        }
    });
    if (!loaded)
        SDL_SetError("%s", why.c_str());
    return loaded;
}

} // namespace

void* ImageCodec::load(const std::string& path)
{
    const ImageCalls* calls = images();
    return calls ? calls->load(path.c_str()) : nullptr;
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
